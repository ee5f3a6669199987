/*
 * Keeps ordinary lines and an in-place progress line from running into each other. One mutex
 * guards the progress text and the length last drawn, so calls from several threads take turns.
 * Printing a line erases the progress, writes the line and then draws the progress again.
 */
#include "console_lines.h"

#include "console.h"

namespace kirilon::cli {

void ConsoleLines::PrintLine(std::FILE *stream, std::string_view line)
{
    const std::lock_guard lock(mutex_);
    if (progress_.empty()) {
        WriteText(stream, line);
        WriteText(stream, "\n");
        return;
    }
    Erase();
    WriteText(stream, line);
    WriteText(stream, "\n");
    // Flushed before Draw, or a line still in standard output's buffer could reach the terminal
    // after the progress line.
    std::fflush(stream);
    Draw();
}

void ConsoleLines::ShowProgress(std::string_view text)
{
    const std::lock_guard lock(mutex_);
    // Lines waiting in standard output's buffer go first, above the progress line.
    std::fflush(stdout);
    progress_ = text;
    Draw();
}

void ConsoleLines::ClearProgress()
{
    const std::lock_guard lock(mutex_);
    Erase();
    progress_.clear();
}

void ConsoleLines::Erase()
{
    if (drawnLength_ == 0)
        return;
    std::string blank(drawnLength_ + 2, ' ');
    blank.front() = blank.back() = '\r';
    WriteText(stderr, blank);
    std::fflush(stderr);
    drawnLength_ = 0;
}

void ConsoleLines::Draw()
{
    // Spaces cover what is left of a longer line drawn before.
    const std::size_t cover = drawnLength_ > progress_.size() ? drawnLength_ - progress_.size() : 0;
    std::string line = "\r";
    line.append(progress_).append(cover, ' ');
    // Going from 10 characters to 7 gives a cover of 3; the text is written a second time so that
    // the cursor ends right after it, not after the spaces.
    if (cover > 0)
        line.append("\r").append(progress_);
    WriteText(stderr, line);
    std::fflush(stderr);
    drawnLength_ = progress_.size();
}

} // namespace kirilon::cli
