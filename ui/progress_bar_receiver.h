#pragma once

#include "convert_progress.h"
#include "progress_bar.h"

#include <cstdint>

namespace kirilon {

// The main window's receiver of a run's progress: the bar's range is the
// source size and it moves one step per byte. Final and inline, so that the
// run's per-byte Advance costs the bar's own cheap SetPosition and nothing more.
class TProgressBarReceiver final : public ConvertProgress {
public:
    explicit TProgressBarReceiver(TProgressBar &bar) : bar_(bar) {}

    void Start(std::int64_t total) override
    {
        bar_.SetMax(total);
        bar_.SetPosition(0);
    }

    void Advance() override { bar_.SetPosition(bar_.Position() + 1); }

private:
    TProgressBar &bar_;
};

} // namespace kirilon
