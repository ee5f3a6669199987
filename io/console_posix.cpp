/*
 * Serves the command's standard streams on POSIX through plain descriptor calls, with text for the
 * user going through C stdio instead. Reads and writes retry when a signal interrupts them, and
 * other failures become exceptions. KeepRunningOnClosedPipe has to run before output starts, since
 * otherwise SIGPIPE ends the process before a write can report EPIPE.
 */
#include "io/console.h"

#include "io/error_code_posix.h"
#include "io/output_closed.h"

#include <cerrno>
#include <csignal>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kirilon {

namespace {

// What the error code mapping takes as the path of a standard stream.
const char *const StreamPath = "-";

int DescriptorOf(StandardStream stream) noexcept
{
    switch (stream) {
    case StandardStream::Input: return STDIN_FILENO;
    case StandardStream::Output: return STDOUT_FILENO;
    case StandardStream::Error: break;
    }
    return STDERR_FILENO;
}

} // namespace

std::vector<std::string> CommandLineArguments(int argc, char **argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void PrepareStandardStreams() noexcept {}

bool IsTerminal(StandardStream stream) noexcept
{
    return ::isatty(DescriptorOf(stream)) == 1;
}

bool WriteText(std::FILE *stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

int TerminalColumns() noexcept
{
    // Stays zero when the call fails; a terminal that does not know its size also reports 0
    // columns, which callers read as unknown.
    winsize size {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

void KeepRunningOnClosedPipe() noexcept
{
    std::signal(SIGPIPE, SIG_IGN);
}

std::size_t ReadStandardInput(std::span<std::uint8_t> buffer)
{
    // A short read is returned as it is; an empty buffer also gives 0, which looks like the end of
    // the input.
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            throw InOutErrorFromErrno(errno, StreamPath);
    }
}

void WriteStandardOutput(std::span<const std::uint8_t> data)
{
    while (!data.empty()) {
        const ssize_t count = ::write(STDOUT_FILENO, data.data(), data.size());
        if (count < 0 && errno == EINTR)
            continue;
        // Tested before the general mapping, so that a reader that has left raises its own
        // exception type.
        if (count < 0 && IsClosedPipe(errno))
            throw EOutputClosed();
        if (count < 0)
            throw InOutErrorFromWriteErrno(errno, StreamPath);
        // No progress on non-empty data would otherwise repeat this loop forever.
        if (count == 0)
            throw EInOutError(InOutCode::DiskFull);
        // A write may take only part: after 4096 of 10000 bytes, the next round offers the
        // remaining 5904.
        data = data.subspan(static_cast<std::size_t>(count));
    }
}

bool IsClosedPipe(int error) noexcept
{
    return error == EPIPE;
}

std::string StandardOutputFailureText(int error)
{
    return CommandFailureText(InOutErrorFromWriteErrno(error, StreamPath));
}

} // namespace kirilon
