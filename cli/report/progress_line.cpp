/*
 * Draws the state of a run from a thread of its own, which reads the shared atomic counts and
 * hands the finished text to ConsoleLines. The thread sleeps until the next redraw is due or a
 * stop is requested. The counts and the console are held by reference, so both must outlive the
 * ProgressLine.
 */
#include "cli/report/progress_line.h"

#include "cli/translation/translation.h"
#include "io/console.h"
#include "text/utf8.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace kirilon::cli {

namespace {

constexpr std::chrono::milliseconds DefaultDelay {500};
constexpr std::chrono::milliseconds RedrawInterval {200};

std::string Megabytes(std::int64_t bytes)
{
    char number[32];
    std::snprintf(number, sizeof number, "%.1f", static_cast<double>(bytes) / 1e6);
    return Filled(Translated("%s MB"), {number});
}

std::string MinutesAndSeconds(double seconds)
{
    // Rounded to the nearest second before splitting, so 59.5 gives "1:00" and never "0:60".
    const auto whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

} // namespace

ProgressLine::ProgressLine(ConsoleLines &console, const ProgressCounts &counts)
    : console_(console), counts_(counts), start_(std::chrono::steady_clock::now()), delay_(Delay())
{
    // Without a delay the first draw happens here, before the thread exists, so that even the
    // shortest run shows the line.
    if (delay_.count() <= 0)
        Redraw();
    drawer_ = std::jthread([this](std::stop_token stop) { RunUntilStopped(stop); });
}

ProgressLine::~ProgressLine()
{
    // The thread must have ended before the line is cleared, or a last redraw could bring it back.
    drawer_.request_stop();
    drawer_.join();
    console_.ClearProgress();
}

std::chrono::milliseconds ProgressLine::Delay()
{
    const char *setting = std::getenv("KIRILON_PROGRESS_DELAY");
    if (setting == nullptr || *setting == '\0')
        return DefaultDelay;
    char *end = nullptr;
    const double seconds = std::strtod(setting, &end);
    // Text after the number, as in "2s", falls back to the default. The negated comparison also
    // rejects NaN, and the upper bound keeps infinity out of the integer conversion below. "0.25"
    // gives 250 ms.
    if (*end != '\0' || !(seconds >= 0) || seconds > 1e6)
        return DefaultDelay;
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

std::string ProgressLine::Text(const ProgressCounts &counts, std::chrono::duration<double> elapsed, int columns)
{
    const std::int64_t bytesDone = counts.bytesDone.load(std::memory_order_relaxed);
    const double rate = elapsed.count() > 0 ? static_cast<double>(bytesDone) / elapsed.count() : 0;
    std::string text;
    if (counts.filesTotal > 0)
        text += Filled(Translated("%s of %s files"),
                       {std::to_string(counts.filesDone.load()), std::to_string(counts.filesTotal)}) + ", ";
    text += counts.bytesTotal > 0 ? Filled(Translated("%s of %s"), {Megabytes(bytesDone), Megabytes(counts.bytesTotal)})
                                  : Megabytes(bytesDone);
    text += ", " + Filled(Translated("%s/s"), {Megabytes(static_cast<std::int64_t>(rate))});
    if (counts.bytesTotal > 0 && rate > 0) {
        // With 25 of 100 MB done in 5 seconds the rate is 5 MB/s, and the remaining 75 MB give
        // "0:15 left". A count past the total is held at zero time left.
        const double left = static_cast<double>(std::max<std::int64_t>(counts.bytesTotal - bytesDone, 0)) / rate;
        text += ", " + Filled(Translated("%s left"), {MinutesAndSeconds(left)});
    }
    // The last column stays free: a line that fills it wraps on some terminals.
    // A translated line is cut between two characters.
    if (columns > 1)
        text = std::string(Utf8Prefix(text, static_cast<std::size_t>(columns) - 1));
    return text;
}

void ProgressLine::Redraw()
{
    console_.ShowProgress(Text(counts_, std::chrono::steady_clock::now() - start_, TerminalColumns()));
}

void ProgressLine::RunUntilStopped(std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Measured from the start of the work; when the constructor has already drawn, the first
    // redraw here comes one interval later.
    auto next = start_ + std::max(delay_, std::chrono::milliseconds(0));
    if (delay_.count() <= 0)
        next += RedrawInterval;
    for (;;) {
        // The predicate is never true, so a spurious wake goes back to waiting; only the deadline
        // or a stop request ends the wait.
        wake.wait_until(lock, stop, next, [] { return false; });
        if (stop.stop_requested())
            return;
        Redraw();
        // Counted from the end of the redraw, so that a slow terminal spaces redraws out instead
        // of making them pile up.
        next = std::chrono::steady_clock::now() + RedrawInterval;
    }
}

bool ShowsProgress(bool quiet)
{
    return !quiet && IsTerminal(StandardStream::Error);
}

void StartProgress(std::optional<ProgressLine> &progress, ConsoleLines &console, const ProgressCounts &counts)
{
    try {
        progress.emplace(console, counts);
    } catch (const std::system_error &) {
        // The constructor may have drawn the line before the thread failed to start, and the
        // destructor does not run for an object that was never completed.
        console.ClearProgress();
    }
}

} // namespace kirilon::cli
