#pragma once

#include "controls/progress_bar.h"
#include "run/convert_progress.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kirilon {

// The main window's receiver of a run's progress: the bar's range is the
// source size and every byte moves it one step on. The run hands it each
// block's bytes at once (AdvanceBy), which lands on every position where the
// bar's blocks change, so the bar paints exactly as it would byte by byte
// while the bytes in between cost nothing.
//
// The receiver keeps the position it last gave the bar rather than reading it
// back: nothing else moves the bar during a run, and a count of its own can
// stay in a register through the run's loop where the bar's field, written on
// every byte, would have to be read back from memory each time. The bar holds
// a position beyond Max at Max, so a source that grows shows a full bar
// either way.
class TProgressBarReceiver final : public ConvertProgress {
public:
    explicit TProgressBarReceiver(TProgressBar &bar) : bar_(bar) {}

    void Start(std::int64_t total) override
    {
        bar_.SetMax(total);
        position_ = 0;
        bar_.SetPosition(position_);
    }

    void Advance() override { bar_.SetPosition(++position_); }

    // Exactly `count` calls of Advance: the steps that leave the drawn blocks
    // as they are are taken at once, and the bar is set, and painted, at each
    // position where a call of Advance would have changed its blocks.
    void AdvanceBy(std::size_t count) noexcept
    {
        const std::int64_t end = position_ + static_cast<std::int64_t>(count);
        while (position_ < end) {
            if (position_ >= bar_.Max()) {
                // Beyond Max the bar stays full whatever it is given.
                position_ = end;
            } else {
                const std::int64_t quiet = bar_.LastPositionWithSameFill();
                position_ = end <= quiet ? end : std::max(position_ + 1, quiet + 1);
            }
            bar_.SetPosition(position_);
        }
    }

private:
    TProgressBar &bar_;
    std::int64_t position_ = 0;
};

} // namespace kirilon
