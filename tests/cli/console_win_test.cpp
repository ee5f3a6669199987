// kirilon-convert writing to a Windows console: this program makes a console
// of its own, sets its code page, starts kirilon-convert with its standard
// output and error on that console, and reads back the characters the
// console shows. Wine makes a console only with an X display: the test runs
// through console_under_wine.sh, which gives it one. GoogleTest's own output
// still goes to the standard output this program was started with.

#include "test_files.h"

#include "io/wide_path_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

namespace kirilon::test {
namespace {

// The console this program makes, shared by every case.
class TestConsole {
public:
    TestConsole()
    {
        const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
        const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
        ::FreeConsole();
        made_ = ::AllocConsole() != 0;
        ::SetStdHandle(STD_OUTPUT_HANDLE, output);
        ::SetStdHandle(STD_ERROR_HANDLE, error);
        SECURITY_ATTRIBUTES inherited {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        screen_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inherited, OPEN_EXISTING, 0, nullptr);
        input_ = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               &inherited, OPEN_EXISTING, 0, nullptr);
    }

    bool Usable() const { return made_ && screen_ != INVALID_HANDLE_VALUE && input_ != INVALID_HANDLE_VALUE; }

    // Runs kirilon-convert in `folder` on the console in `codePage`, with
    // one of its output streams on a pipe instead when `pipedStream` names
    // one, and returns the exit status.
    int Run(const std::vector<std::string> &arguments, const std::string &folder, UINT codePage,
            DWORD pipedStream = 0)
    {
        Clear();
        ::SetConsoleOutputCP(codePage);
        std::wstring commandLine = L"\"" + WideFromUtf8(KIRILON_CONVERT_PATH) + L"\"";
        for (const std::string &argument : arguments)
            commandLine += L" \"" + WideFromUtf8(argument) + L"\"";
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input_;
        startup.hStdOutput = pipedStream == STD_OUTPUT_HANDLE ? pipeWrite_ : screen_;
        startup.hStdError = pipedStream == STD_ERROR_HANDLE ? pipeWrite_ : screen_;
        PROCESS_INFORMATION process {};
        const std::wstring wideFolder = WideFromUtf8(folder);
        if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                              wideFolder.c_str(), &startup, &process))
            return -1;
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        ::GetExitCodeProcess(process.hProcess, &status);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        return static_cast<int>(status);
    }

    // The lines the console shows, as UTF-8, without their trailing blanks.
    std::vector<std::string> Lines() const
    {
        CONSOLE_SCREEN_BUFFER_INFO information {};
        ::GetConsoleScreenBufferInfo(screen_, &information);
        std::vector<std::string> lines;
        for (SHORT row = 0; row <= information.dwCursorPosition.Y; ++row) {
            std::wstring text(static_cast<std::size_t>(information.dwSize.X), L' ');
            DWORD read = 0;
            ::ReadConsoleOutputCharacterW(screen_, text.data(), static_cast<DWORD>(text.size()), {0, row}, &read);
            text.resize(read);
            text.erase(text.find_last_not_of(L' ') + 1);
            lines.push_back(Utf8FromWide(text));
        }
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
        return lines;
    }

    // What a run wrote to the pipe, taken from it.
    std::string Piped()
    {
        std::string bytes;
        DWORD waiting = 0;
        while (::PeekNamedPipe(pipeRead_, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
            std::string chunk(waiting, '\0');
            DWORD read = 0;
            ::ReadFile(pipeRead_, chunk.data(), waiting, &read, nullptr);
            bytes.append(chunk, 0, read);
        }
        return bytes;
    }

    static TestConsole &Instance()
    {
        static TestConsole console;
        return console;
    }

private:
    void Clear()
    {
        CONSOLE_SCREEN_BUFFER_INFO information {};
        ::GetConsoleScreenBufferInfo(screen_, &information);
        DWORD written = 0;
        ::FillConsoleOutputCharacterW(screen_, L' ', static_cast<DWORD>(information.dwSize.X * information.dwSize.Y),
                                      {0, 0}, &written);
        ::SetConsoleCursorPosition(screen_, {0, 0});
        if (pipeRead_ == nullptr) {
            SECURITY_ATTRIBUTES inherited {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
            ::CreatePipe(&pipeRead_, &pipeWrite_, &inherited, 1 << 16);
            ::SetHandleInformation(pipeRead_, HANDLE_FLAG_INHERIT, 0);
        }
    }

    bool made_ = false;
    HANDLE screen_ = INVALID_HANDLE_VALUE;
    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE pipeRead_ = nullptr;
    HANDLE pipeWrite_ = nullptr;
};

// The DOS console's code page of a Russian Windows, the one of a Western
// one, and the ANSI code page: none of them shows UTF-8 bytes as letters.
class OnAConsole : public testing::TestWithParam<UINT> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestConsole::Instance().Usable()) << "no console could be made (no X display?)";
        WriteFile(folder_ / "Отчёт.prn", Bytes {0x8f, 0xe0, 0xa8, 0xa2, 0xa5, 0xe2});
    }

    TemporaryFolder folder_;
};

TEST_P(OnAConsole, NamesOnStandardOutputReadRight)
{
    TestConsole &console = TestConsole::Instance();
    ASSERT_EQ(console.Run({"Отчёт.prn"}, folder_.Path(), GetParam()), 0);
    const std::vector<std::string> expected {"Отчёт.prn -> Отчёт_c.prn", "1 converted, 0 failed, 0 skipped"};
    EXPECT_EQ(console.Lines(), expected);
}

TEST_P(OnAConsole, FailuresOnStandardErrorReadRight)
{
    TestConsole &console = TestConsole::Instance();
    ASSERT_EQ(console.Run({"Нет такого.prn"}, folder_.Path(), GetParam()), 1);
    const std::vector<std::string> lines = console.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Нет такого.prn: File not found.");
}

TEST_P(OnAConsole, UsageErrorsReadRight)
{
    TestConsole &console = TestConsole::Instance();
    ASSERT_EQ(console.Run({"--ключ", "Отчёт.prn"}, folder_.Path(), GetParam()), 2);
    const std::vector<std::string> lines = console.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "kirilon-convert: unknown option: --ключ");
}

// With one stream on a pipe, that stream gets UTF-8 bytes and the other,
// still on the console, its letters.
TEST_P(OnAConsole, ARedirectedStreamGetsUtf8)
{
    TestConsole &console = TestConsole::Instance();
    ASSERT_EQ(console.Run({"Отчёт.prn", "Нет.prn"}, folder_.Path(), GetParam(), STD_OUTPUT_HANDLE), 1);
    EXPECT_EQ(console.Piped(), "Отчёт.prn -> Отчёт_c.prn\n1 converted, 1 failed, 0 skipped\n");
    const std::vector<std::string> expected {"Нет.prn: File not found."};
    EXPECT_EQ(console.Lines(), expected);

    ASSERT_EQ(console.Run({"Нет.prn", "Отчёт.prn"}, folder_.Path(), GetParam(), STD_ERROR_HANDLE), 1);
    EXPECT_EQ(console.Piped(), "Нет.prn: File not found.\n");
    const std::vector<std::string> lines = console.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Отчёт.prn -> Отчёт_c.prn");
}

INSTANTIATE_TEST_SUITE_P(CodePages, OnAConsole, testing::Values(866u, 437u, 1251u),
                         [](const testing::TestParamInfo<UINT> &info) {
                             return "CodePage" + std::to_string(info.param);
                         });

} // namespace
} // namespace kirilon::test
