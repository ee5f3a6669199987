#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace kirilon::cli {

// The lines of a run on standard output and standard error, and the progress
// line drawn in place on standard error. A line printed while the progress
// line is shown takes its place, and the progress line is drawn again below
// it, so that it stays the last line on the terminal and never mixes into one.
class ConsoleLines {
public:
    void PrintLine(std::FILE *stream, std::string_view line);

    // Draws `text` over the progress line; ClearProgress removes it.
    void ShowProgress(std::string_view text);
    void ClearProgress();

private:
    void Erase();  // with mutex_ held
    void Draw();   // with mutex_ held

    std::mutex mutex_;
    std::string progress_;       // the text shown, empty when none is
    std::size_t drawnLength_ = 0;
};

} // namespace kirilon::cli
