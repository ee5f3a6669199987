#pragma once

#include "cli/report/console_lines.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

namespace kirilon::cli {

// What the progress line shows, counted by the jobs as they go.
struct ProgressCounts {
    std::int64_t filesTotal = 0;   // 0 for the filter, which has no files
    std::int64_t bytesTotal = 0;   // 0 when unknown
    std::atomic<std::int64_t> filesDone {0};
    std::atomic<std::int64_t> bytesDone {0};
};

// The progress line on standard error while it lives: files done of total,
// bytes, rate and time left, redrawn in place a few times a second. It first
// appears once the work has lasted `Delay()`, so that short work shows
// none, and it is removed when the object goes.
class ProgressLine {
public:
    ProgressLine(ConsoleLines &console, const ProgressCounts &counts);
    ~ProgressLine();
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    // Half a second, or the seconds in KIRILON_PROGRESS_DELAY.
    static std::chrono::milliseconds Delay();

    // The line's text after `elapsed` of work; `columns` cuts it (0: no cut).
    static std::string Text(const ProgressCounts &counts, std::chrono::duration<double> elapsed, int columns);

private:
    void Redraw();
    void RunUntilStopped(std::stop_token stop);

    ConsoleLines &console_;
    const ProgressCounts &counts_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::milliseconds delay_;
    std::jthread drawer_;
};

// Whether a run shows the progress line: only a person watching a terminal
// wants it, a log file does not; -q (`quiet`) asks for none.
bool ShowsProgress(bool quiet);

// Starts the progress line in `progress`, or leaves it empty when no thread
// can be started to draw it.
void StartProgress(std::optional<ProgressLine> &progress, ConsoleLines &console, const ProgressCounts &counts);

} // namespace kirilon::cli
