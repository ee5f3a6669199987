#pragma once

#include <QWidget>

#include <cstdint>

namespace kirilon {

// A horizontal progress bar drawn in blocks, with a 64-bit range from 0 to Max.
// A run moves it once per byte while it holds the user-interface thread, so
// every change of the filled part is painted at once, without the message
// loop, and a new position that leaves the filled part as it is costs no more
// than a comparison. Screen readers see it as a progress bar with its range
// and position (accessible_progress_bar.h).
class TProgressBar : public QWidget {
public:
    explicit TProgressBar(QWidget *parent = nullptr);

    std::int64_t Min() const noexcept { return 0; }

    // A negative maximum is taken as 0: an empty range, which shows no fill.
    std::int64_t Max() const noexcept { return max_; }
    void SetMax(std::int64_t max);

    // A position beyond Max is held at Max, one below 0 at 0.
    std::int64_t Position() const noexcept { return position_; }
    void SetPosition(std::int64_t position)
    {
        // One unsigned comparison tests from <= position < from + span.
        if (static_cast<std::uint64_t>(position) - sameFillFrom_ < sameFillSpan_) {
            position_ = position;
            return;
        }
        Show(position);
    }

    // The last position that still shows the blocks the bar shows now: a
    // receiver moving the bar by one step at a time may jump to it silently.
    std::int64_t LastPositionWithSameFill() const noexcept
    {
        return static_cast<std::int64_t>(sameFillFrom_ + sameFillSpan_) - 1;
    }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Takes the position and paints the bar if its fill has changed; true then.
    bool Show(std::int64_t position);
    void AnnounceValue();
    void Fit(std::int64_t position);
    int FilledBlocks(std::int64_t position) const;
    std::int64_t FirstPositionFilling(int blocks) const;
    QRect Inside() const;
    int BlockWidth() const;
    int BlocksThatFit() const;

    std::int64_t max_ = 100;
    std::int64_t position_ = 0;
    // The positions that show the same blocks as position_: the first of them
    // and how many there are.
    std::uint64_t sameFillFrom_ = 0;
    std::uint64_t sameFillSpan_ = 0;
    int blocks_ = 0;
    int filled_ = 0;
};

} // namespace kirilon
