#include "progress_bar.h"

#include "accessible_progress_bar.h"
#include "forms/accessible_registry.h"

#include <QAccessible>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <limits>

namespace kirilon {

namespace {

constexpr int Frame = 1;
constexpr int Padding = 1;
constexpr int Gap = 2;

// Products of a position and a block count overflow 64 bits near the top of
// the range; their quotients by Max do not.
using Wide = __int128;

std::int64_t CeilDiv(Wide dividend, std::int64_t divisor)
{
    return static_cast<std::int64_t>((dividend + divisor - 1) / divisor);
}

} // namespace

TProgressBar::TProgressBar(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    RegisterAccessibleInterface(MakeAccessibleProgressBar);
    Fit(0);
}

QSize TProgressBar::sizeHint() const
{
    return {150, 16};
}

void TProgressBar::SetMax(std::int64_t max)
{
    max_ = std::max<std::int64_t>(max, 0);
    // A new range changes what the position means, even where the fill stays.
    if (!Show(position_))
        AnnounceValue();
}

bool TProgressBar::Show(std::int64_t position)
{
    const int before = filled_;
    Fit(position);
    if (filled_ == before)
        return false;
    repaint();
    AnnounceValue();
    return true;
}

// A screen reader hears of the position as the blocks change, as a sighted
// user sees it, not at every byte; with none listening nothing is sent.
void TProgressBar::AnnounceValue()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent change(this, QVariant::fromValue<qint64>(position_));
    QAccessible::updateAccessibility(&change);
}

// Takes the position (held inside the range) and works out which positions
// show the same blocks, so that SetPosition needs no arithmetic for them.
void TProgressBar::Fit(std::int64_t position)
{
    position_ = std::clamp<std::int64_t>(position, 0, max_);
    filled_ = FilledBlocks(position_);
    const std::int64_t pastMax =
        max_ == std::numeric_limits<std::int64_t>::max() ? max_ : max_ + 1;
    const std::int64_t from = FirstPositionFilling(filled_);
    const std::int64_t until =
        filled_ >= blocks_ || max_ == 0 ? pastMax : FirstPositionFilling(filled_ + 1);
    sameFillFrom_ = static_cast<std::uint64_t>(from);
    sameFillSpan_ = static_cast<std::uint64_t>(until - from);
}

int TProgressBar::FilledBlocks(std::int64_t position) const
{
    if (max_ == 0)
        return 0;
    return static_cast<int>(Wide{position} * blocks_ / max_);
}

// The lowest position at which at least `blocks` blocks are filled.
std::int64_t TProgressBar::FirstPositionFilling(int blocks) const
{
    if (blocks_ == 0 || max_ == 0)
        return 0;
    return CeilDiv(Wide{blocks} * max_, blocks_);
}

QRect TProgressBar::Inside() const
{
    const int inset = Frame + Padding;
    return rect().adjusted(inset, inset, -inset, -inset);
}

int TProgressBar::BlockWidth() const
{
    return std::max(2, Inside().height() * 2 / 3);
}

// The last block may be cut short by the frame, so that a full bar reaches it.
int TProgressBar::BlocksThatFit() const
{
    const int width = Inside().width();
    const int step = BlockWidth() + Gap;
    return width <= 0 ? 0 : (width + step - 1) / step;
}

void TProgressBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    blocks_ = BlocksThatFit();
    Fit(position_);
}

void TProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), true, Frame,
                    &palette().brush(QPalette::Button));
    const QRect inside = Inside();
    const int width = BlockWidth();
    for (int block = 0; block < filled_; ++block) {
        const int left = inside.left() + block * (width + Gap);
        painter.fillRect(QRect(left, inside.top(), width, inside.height()) & inside,
                         palette().brush(QPalette::Highlight));
    }
}

} // namespace kirilon
