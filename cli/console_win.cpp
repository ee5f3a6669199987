#include "console.h"

#include "io/in_out_error.h"
#include "io/error_code_win.h"
#include "io/wide_path_win.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

namespace kirilon::cli {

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

// Reads and writes take at most this many bytes in one call (a DWORD count).
constexpr std::size_t LargestTransfer = 1u << 30;

} // namespace

std::vector<std::string> CommandLineArguments(int argc, char **argv)
{
    int count = 0;
    wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf8FromWide(wide[i]));
    ::LocalFree(wide);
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
        if (!::WriteFile(HandleOf(StandardStream::Output), data.data(), wanted, &count, nullptr))
            throw InOutErrorFromLastWriteError();
        if (count == 0)
            throw EInOutError(101);
        data = data.subspan(count);
    }
}

// The C runtime's errno, not a Windows error code.
std::string StandardOutputFailureText(int error)
{
    constexpr int DiskFull = 101;
    return EInOutError::MessageFor(error == ENOSPC ? DiskFull : error);
}

} // namespace kirilon::cli
