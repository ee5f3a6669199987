/*
 * Serialises what several threads print, so that whole lines and the progress line share a
 * terminal without mixing. Public methods take the mutex and the private helpers rely on it being
 * held. Failures on standard output are remembered, the first one for the final result, while
 * failures on standard error are ignored.
 */
#include "cli/report/console_lines.h"

#include "io/console.h"
#include "io/output_closed.h"
#include "text/terminal_text.h"
#include "text/utf8.h"

#include <cerrno>

namespace kirilon::cli {

ConsoleLines::ConsoleLines()
    : outputIsTerminal_(IsTerminal(StandardStream::Output)), errorIsTerminal_(IsTerminal(StandardStream::Error))
{
}

void ConsoleLines::PrintLine(std::FILE *stream, std::string_view line)
{
    const std::lock_guard lock(mutex_);
    if (progress_.empty()) {
        Write(stream, line);
        if (stream == stdout && endWhenOutputCloses_)
            Flush(stream);
        return;
    }
    // The line is flushed before the redraw, since buffered standard output could otherwise reach
    // the terminal after the progress line and land on top of it.
    Erase();
    Write(stream, line);
    Flush(stream);
    Draw();
}

void ConsoleLines::Write(std::FILE *stream, std::string_view line)
{
    const bool terminal = stream == stdout ? outputIsTerminal_ : errorIsTerminal_;
    const std::string shown = terminal ? EscapedForTerminal(line) : std::string(line);
    // Cleared first, so that OutputFailed never sees an error left by an earlier call.
    errno = 0;
    const bool written = WriteText(stream, shown) && WriteText(stream, "\n");
    if (!written && stream == stdout)
        OutputFailed(errno);
}

void ConsoleLines::Flush(std::FILE *stream)
{
    errno = 0;
    if (std::fflush(stream) != 0 && stream == stdout)
        OutputFailed(errno);
}

void ConsoleLines::OutputFailed(int error)
{
    outputClosed_ = outputClosed_ || IsClosedPipe(error);
    // `end` runs with mutex_ held, so it must not call back into this object.
    if (outputClosed_ && endWhenOutputCloses_) {
        Erase();
        endWhenOutputCloses_();
    }
    if (!outputFailure_)
        outputFailure_ = error != 0 ? error : EIO;
}

bool ConsoleLines::OutputClosed()
{
    const std::lock_guard lock(mutex_);
    return outputClosed_;
}

void ConsoleLines::EndWhenOutputCloses(std::function<void()> end)
{
    const std::lock_guard lock(mutex_);
    endWhenOutputCloses_ = std::move(end);
}

void ConsoleLines::ShowProgress(std::string_view text)
{
    const std::lock_guard lock(mutex_);
    if (progressEnded_)
        return;
    // Lines waiting in standard output's buffer go first, above the progress line.
    Flush(stdout);
    progress_ = text;
    Draw();
}

void ConsoleLines::ClearProgress()
{
    const std::lock_guard lock(mutex_);
    Erase();
    progress_.clear();
}

void ConsoleLines::EndProgress()
{
    const std::lock_guard lock(mutex_);
    Erase();
    progress_.clear();
    progressEnded_ = true;
}

std::optional<int> ConsoleLines::FinishStandardOutput()
{
    const std::lock_guard lock(mutex_);
    Flush(stdout);
    // The stream's error flag also reveals a failed write that OutputFailed never saw; its errno
    // is lost by now, so EIO stands in.
    if (std::ferror(stdout) && !outputFailure_)
        outputFailure_ = EIO;
    return outputFailure_;
}

void ConsoleLines::Erase()
{
    if (drawnLength_ == 0)
        return;
    // One carriage return on each side of the spaces: after 5 drawn characters this is "\r", 5
    // spaces, "\r", which leaves the cursor at the line's start.
    std::string blank(drawnLength_ + 2, ' ');
    blank.front() = blank.back() = '\r';
    WriteText(stderr, blank);
    std::fflush(stderr);
    drawnLength_ = 0;
}

void ConsoleLines::Draw()
{
    // Spaces cover what is left of a longer line drawn before; lengths are
    // in characters, the columns a translated line takes.
    const std::size_t length = Utf8Length(progress_);
    // With 20 characters drawn before and 17 now, 3 spaces cover the rest; the text is then
    // written again so that the cursor stops right after it.
    const std::size_t cover = drawnLength_ > length ? drawnLength_ - length : 0;
    std::string line = "\r";
    line.append(progress_).append(cover, ' ');
    if (cover > 0)
        line.append("\r").append(progress_);
    WriteText(stderr, line);
    std::fflush(stderr);
    drawnLength_ = length;
}

} // namespace kirilon::cli
