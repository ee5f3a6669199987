/*
 * Starts a child process with its three standard streams on pipes and gathers what it prints and
 * its exit code. The arguments become one quoted command line and the environment one block of
 * wide strings. After the start this process closes the child's pipe ends, then serves the three
 * streams at once, input and errors on threads and output on the calling one, and waits for the
 * process last.
 */
#include "command_run.h"

#include "io/wide_path_win.h"

#include <stdexcept>
#include <thread>
#include <windows.h>

namespace kirilon::test {

namespace {

// One pipe; the child's end is inherited, ours is not.
struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    // CreatePipe makes both ends inheritable and the flag is then taken off ours. A child holding
    // our end of its input pipe would keep that pipe open and never see the input end.
    explicit Pipe(bool childReads)
    {
        SECURITY_ATTRIBUTES inherited {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (!::CreatePipe(&read, &write, &inherited, 0))
            throw std::runtime_error("cannot make a pipe");
        ::SetHandleInformation(childReads ? write : read, HANDLE_FLAG_INHERIT, 0);
    }
};

// One argument as the C runtime and CommandLineToArgvW split it again:
// quoted, each quote escaped, and the backslashes before a quote doubled.
std::wstring Quoted(const std::wstring &argument)
{
    std::wstring quoted = L"\"";
    // Backslashes are held back until the next character shows whether they must be doubled.
    std::size_t backslashes = 0;
    for (const wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        // For a\"b one backslash waits when the quote comes, so 2 * 1 + 1 = 3 are written before
        // it; for a\b just the one is written.
        quoted.append(character == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += character;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

std::wstring EnvironmentWith(const std::vector<std::pair<std::string, std::string>> &added)
{
    std::wstring block;
    wchar_t *const strings = ::GetEnvironmentStringsW();
    // The block is a row of null-terminated strings closed by an empty one, so each step goes past
    // one string and its null.
    for (const wchar_t *entry = strings; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        const std::wstring setting = entry;
        bool replaced = false;
        for (const auto &[name, value] : added)
            replaced = replaced || setting.starts_with(WideFromUtf8(name + "="));
        if (!replaced)
            block += setting + L'\0';
    }
    ::FreeEnvironmentStringsW(strings);
    for (const auto &[name, value] : added)
        block += WideFromUtf8(name + "=" + value) + L'\0';
    // This second null is the empty string that ends the block.
    return block + L'\0';
}

// Closing the handle after the loop gives the child the end of its input, also when there was
// nothing to write.
void Feed(HANDLE handle, const std::string &data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        DWORD count = 0;
        if (!::WriteFile(handle, data.data() + done, static_cast<DWORD>(data.size() - done), &count, nullptr))
            break; // the process stopped reading
        done += count;
    }
    ::CloseHandle(handle);
}

void Collect(HANDLE handle, std::string &text)
{
    char buffer[65536];
    DWORD count = 0;
    while (::ReadFile(handle, buffer, sizeof buffer, &count, nullptr) && count > 0)
        text.append(buffer, count);
    ::CloseHandle(handle);
}

std::string FolderOfThisProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit returns the full buffer size, so only a smaller length is a
        // whole path; otherwise the buffer doubles and the call is repeated.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return Utf8FromWide(path.substr(0, path.find_last_of(L"\\/")));
}

} // namespace

CommandResult RunProgram(const std::string &program, const std::vector<std::string> &arguments,
                         const CommandInput &input)
{
    Pipe in(true), out(false), err(false);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.read;
    startup.hStdOutput = out.write;
    startup.hStdError = err.write;

    std::wstring commandLine = Quoted(WideFromUtf8(program));
    for (const std::string &argument : arguments)
        commandLine += L" " + Quoted(WideFromUtf8(argument));
    // Not const, like the command line: CreateProcessW takes both as writable buffers and may
    // change the command line in place.
    std::wstring environment = EnvironmentWith(input.environment);
    const std::wstring folder = WideFromUtf8(input.folder);

    PROCESS_INFORMATION process {};
    const bool started = ::CreateProcessW(WideFromUtf8(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                          CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                                          folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    // Read before the handles are closed, as a later call may replace the error code.
    const DWORD error = ::GetLastError();
    ::CloseHandle(in.read);
    ::CloseHandle(out.write);
    ::CloseHandle(err.write);
    if (!started) {
        ::CloseHandle(in.write);
        ::CloseHandle(out.read);
        ::CloseHandle(err.read);
        throw std::runtime_error("cannot start " + program + ": error " + std::to_string(error));
    }
    ::CloseHandle(process.hThread);

    CommandResult result;
    std::thread feeder(Feed, in.write, input.standardInput);
    // Each output has its own reader, because a child blocked on a full error pipe would never
    // finish its standard output.
    std::thread errors(Collect, err.read, std::ref(result.err));
    Collect(out.read, result.out);
    // Both joins come before the return: the threads still use `result.err` and the input handle
    // until then.
    errors.join();
    feeder.join();
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    result.exitStatus = ::GetExitCodeProcess(process.hProcess, &status) ? static_cast<int>(status) : -1;
    ::CloseHandle(process.hProcess);
    return result;
}

// kirilon-convert.exe is built into the folder of the test programs.
CommandResult RunConverter(const std::vector<std::string> &arguments, const CommandInput &input)
{
    return RunProgram(FolderOfThisProgram() + "\\kirilon-convert.exe", arguments, input);
}

} // namespace kirilon::test
