#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace kirilon::cli {

// The lines of a run on standard output and standard error, and the progress
// line drawn in place on standard error. A line printed while the progress
// line is shown takes its place, and the progress line is drawn again below
// it, so that it stays the last line on the terminal and never mixes into one.
// A stream that is a terminal gets each line with its control characters
// escaped (see EscapedForTerminal), so that no file name acts on the
// terminal; a file or a pipe gets the bytes as they are.
class ConsoleLines {
public:
    ConsoleLines();

    void PrintLine(std::FILE *stream, std::string_view line);

    // Draws `text` over the progress line; ClearProgress removes it.
    void ShowProgress(std::string_view text);
    void ClearProgress();

    // Removes the progress line for good: it is never drawn again.
    void EndProgress();

    // Writes out what standard output still holds; returns the errno of the
    // first write to it that failed, if any did.
    std::optional<int> FinishStandardOutput();

    // From now on a write to standard output that finds its reader gone
    // erases the progress line and calls `end`, which ends the process. Each
    // line goes out as it is printed then, so that the end comes at once.
    void EndWhenOutputCloses(std::function<void()> end);

    // Whether a write to standard output found its reader gone.
    bool OutputClosed();

private:
    void Erase();  // with mutex_ held
    void Draw();   // with mutex_ held
    void Write(std::FILE *stream, std::string_view line);  // with mutex_ held
    void Flush(std::FILE *stream);                         // with mutex_ held
    void OutputFailed(int error);                          // with mutex_ held

    std::mutex mutex_;
    std::string progress_;       // the text shown, empty when none is
    std::size_t drawnLength_ = 0;
    bool progressEnded_ = false;
    bool outputIsTerminal_;
    bool errorIsTerminal_;
    std::optional<int> outputFailure_;
    bool outputClosed_ = false;
    std::function<void()> endWhenOutputCloses_;
};

} // namespace kirilon::cli
