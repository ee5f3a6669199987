#include "io/console.h"

#include "io/error_code_win.h"
#include "io/in_out_error.h"
#include "io/output_closed.h"
#include "io/wide_path_win.h"
#include "io/wildcard_arguments_win.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

namespace kirilon {

namespace {

HANDLE HandleOf(StandardStream stream) noexcept
{
    switch (stream) {
    case StandardStream::Input: return ::GetStdHandle(STD_INPUT_HANDLE);
    case StandardStream::Output: return ::GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardStream::Error: break;
    }
    return ::GetStdHandle(STD_ERROR_HANDLE);
}

// What a write to a pipe whose reading end has closed fails with: the pipe
// is being closed, or is closed, or (under wine) no longer connected.
bool IsClosedPipeError(DWORD error) noexcept
{
    return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
}

// Reads and writes take at most this many bytes in one call (a DWORD count).
constexpr std::size_t LargestTransfer = 1u << 30;

// A console takes at most this many characters in one call.
constexpr std::size_t LargestConsoleWrite = 8192;

// The console that a standard stream of the C runtime writes to, or null
// when it writes to a file or a pipe.
HANDLE ConsoleOf(std::FILE *stream) noexcept
{
    HANDLE handle = nullptr;
    if (stream == stdout)
        handle = HandleOf(StandardStream::Output);
    else if (stream == stderr)
        handle = HandleOf(StandardStream::Error);
    DWORD mode = 0;
    return handle != nullptr && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// Bytes that are not UTF-8 show as U+FFFD rather than failing the line (a
// line for the user is far shorter than an int can count).
std::wstring ConsoleText(std::string_view text)
{
    const auto length = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
    const int needed = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(needed, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), needed);
    return wide;
}

// Windows' own way of asking a program for its help; no Windows name can be
// "?", so it is never a path.
constexpr std::wstring_view WindowsHelpSwitch = L"/?";

} // namespace

std::vector<std::string> CommandLineArguments(int argc, char **argv)
{
    int count = 0;
    wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::wstring> given;
    for (int i = 0; i < count; ++i)
        given.emplace_back(i > 0 && wide[i] == WindowsHelpSwitch ? L"--help" : wide[i]);
    ::LocalFree(wide);
    // The C runtime's own wildcards work on the ANSI argv, which has lost
    // every letter outside the ANSI code page: the wide arguments are
    // expanded here instead.
    std::vector<std::string> arguments;
    for (const std::wstring &argument : WithWildcardsExpanded(given))
        arguments.push_back(Utf8FromWide(argument));
    return arguments;
}

void PrepareStandardStreams() noexcept
{
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

// A console, not a file or a pipe: GetConsoleMode works only on a console.
bool IsTerminal(StandardStream stream) noexcept
{
    DWORD mode = 0;
    return ::GetConsoleMode(HandleOf(stream), &mode) != 0;
}

bool WriteText(std::FILE *stream, std::string_view text)
{
    const HANDLE console = ConsoleOf(stream);
    if (console == nullptr)
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // Whatever the C runtime still holds for the stream goes first.
    std::fflush(stream);
    const std::wstring wide = ConsoleText(text);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD count = 0;
        const auto wanted = static_cast<DWORD>(std::min(wide.size() - done, LargestConsoleWrite));
        if (!::WriteConsoleW(console, wide.data() + done, wanted, &count, nullptr) || count == 0)
            return false;
        done += count;
    }
    return true;
}

int TerminalColumns() noexcept
{
    CONSOLE_SCREEN_BUFFER_INFO information {};
    if (!::GetConsoleScreenBufferInfo(HandleOf(StandardStream::Error), &information))
        return 0;
    return information.srWindow.Right - information.srWindow.Left + 1;
}

// Windows has no signal for a closed pipe: the write fails on its own.
void KeepRunningOnClosedPipe() noexcept {}

std::size_t ReadStandardInput(std::span<std::uint8_t> buffer)
{
    DWORD count = 0;
    const auto wanted = static_cast<DWORD>(std::min(buffer.size(), LargestTransfer));
    if (::ReadFile(HandleOf(StandardStream::Input), buffer.data(), wanted, &count, nullptr))
        return count;
    // The writing end of a pipe has gone: that is the end of the input.
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
        return 0;
    throw InOutErrorFromWinError(error);
}

void WriteStandardOutput(std::span<const std::uint8_t> data)
{
    while (!data.empty()) {
        DWORD count = 0;
        const auto wanted = static_cast<DWORD>(std::min(data.size(), LargestTransfer));
        if (!::WriteFile(HandleOf(StandardStream::Output), data.data(), wanted, &count, nullptr)) {
            // A pipe whose reading end has closed.
            const DWORD error = ::GetLastError();
            if (IsClosedPipeError(error))
                throw EOutputClosed();
            throw InOutErrorFromWriteWinError(error);
        }
        if (count == 0)
            throw EInOutError(InOutCode::DiskFull);
        data = data.subspan(count);
    }
}

// The C runtime keeps the system's error of its last failed call beside errno.
bool IsClosedPipe(int error) noexcept
{
    return error == EPIPE || IsClosedPipeError(static_cast<DWORD>(_doserrno));
}

// The C runtime's errno, not a Windows error code.
std::string StandardOutputFailureText(int error)
{
    if (error == ENOSPC)
        return EInOutError::MessageFor(InOutCode::DiskFull);
    return EInOutError::MessageFor(error);
}

} // namespace kirilon
