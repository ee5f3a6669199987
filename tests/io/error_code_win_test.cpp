#include "io/error_code_win.h"
#include "io/in_out_error.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace kirilon {
namespace {

struct WinErrorCase {
    const char *name;
    unsigned long error;
    int code;
    const char *message;
    int writeCode;
    const char *writeMessage;
};

class WinErrorMapping : public testing::TestWithParam<WinErrorCase> {};

TEST_P(WinErrorMapping, GivesTheFileCodeAndItsText)
{
    const WinErrorCase &row = GetParam();
    EXPECT_EQ(InOutCodeFromWinError(row.error), row.code);
    EXPECT_STREQ(InOutErrorFromWinError(row.error).what(), row.message);
    EXPECT_EQ(InOutErrorFromWinError(row.error).Code(), row.code);
    EXPECT_EQ(InOutCodeFromWriteWinError(row.error), row.writeCode);
    EXPECT_STREQ(InOutErrorFromWriteWinError(row.error).what(), row.writeMessage);
    EXPECT_EQ(InOutErrorFromWriteWinError(row.error).Code(), row.writeCode);
}

TEST_P(WinErrorMapping, TakesTheThreadsLastError)
{
    const WinErrorCase &row = GetParam();
    ::SetLastError(row.error);
    EXPECT_EQ(InOutErrorFromLastError().Code(), row.code);
    ::SetLastError(row.error);
    EXPECT_STREQ(InOutErrorFromLastWriteError().what(), row.writeMessage);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, WinErrorMapping,
    testing::Values(
        // Windows' own numbers are the run's codes.
        WinErrorCase{"FileNotFound", 2, 2, "File not found", 2, "File not found"},
        WinErrorCase{"PathNotFound", 3, 3, "Invalid filename", 3, "Invalid filename"},
        WinErrorCase{"TooManyOpenFiles", 4, 4, "Too many open files", 4, "Too many open files"},
        WinErrorCase{"AccessDenied", 5, 5, "File access denied", 5, "File access denied"},
        // A name or path Windows cannot take, or a file where a folder should be.
        WinErrorCase{"InvalidName", 123, 3, "Invalid filename", 3, "Invalid filename"},
        WinErrorCase{"BadPathname", 161, 3, "Invalid filename", 3, "Invalid filename"},
        WinErrorCase{"NotAFolder", 267, 3, "Invalid filename", 3, "Invalid filename"},
        WinErrorCase{"FilenameTooLong", 206, 3, "Invalid filename", 3, "Invalid filename"},
        // A full disk or quota is "Disk full" on a write, and itself elsewhere.
        WinErrorCase{"HandleDiskFull", 39, 39, "I/O error 39", 101, "Disk full"},
        WinErrorCase{"DiskFull", 112, 112, "I/O error 112", 101, "Disk full"},
        WinErrorCase{"QuotaExceeded", 1295, 1295, "I/O error 1295", 101, "Disk full"},
        // Everything else keeps its number and the general text, also the
        // numbers that equal the run's own codes for a short read or write.
        WinErrorCase{"SharingViolation", 32, 32, "I/O error 32", 32, "I/O error 32"},
        WinErrorCase{"LockViolation", 33, 33, "I/O error 33", 33, "I/O error 33"},
        WinErrorCase{"InvalidHandle", 6, 6, "I/O error 6", 6, "I/O error 6"},
        WinErrorCase{"NumberOfARunsShortRead", 100, 100, "I/O error 100", 100, "I/O error 100"},
        WinErrorCase{"NumberOfARunsShortWrite", 101, 101, "I/O error 101", 101, "I/O error 101"},
        WinErrorCase{"DeviceNotReady", 21, 21, "I/O error 21", 21, "I/O error 21"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace kirilon
