#pragma once

#include "convert_progress.h"
#include "progress_bar.h"

#include <cstdint>

namespace kirilon {

// The main window's receiver of a run's progress: the bar's range is the
// source size and every byte moves it one step on. Final and inline, so that
// the run's per-byte Advance costs the bar's own cheap SetPosition and little
// more.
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

private:
    TProgressBar &bar_;
    std::int64_t position_ = 0;
};

} // namespace kirilon
