// The conversion run through the Windows file layer: what only Windows paths
// and sharing modes have.

#include "recording_receiver.h"
#include "test_files.h"
#include "run/convert_file.h"
#include "io/directory.h"
#include "io/folder_entries.h"
#include "io/in_out_error.h"
#include "io/wide_path_win.h"
#include "text/output_name.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace kirilon {
namespace {

using test::Bytes;
using test::BytesOf;
using test::ReadFile;

// The source text for every conversion here; expected outputs are computed from it with
// ConvertByteByByte instead of being spelled out.
const Bytes Content = BytesOf("\x8E\x92\x97\x85\x92   \x87\xA0 1999 \xA3\xAE\xA4\r\n");

// Gives each test its own folder and a receiver that records what the run reports; the receiver's
// onStart hook lets a test act in the middle of a run.
class WinPlatformFileTest : public testing::Test {
protected:
    test::TemporaryFolder folder_;
    test::RecordingReceiver receiver_;
};

TEST_F(WinPlatformFileTest, ConvertsFilesWithCyrillicNamesGivenAsUtf8)
{
    const std::string subfolder = folder_ / "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0.d"; // Папка.d
    ASSERT_TRUE(::CreateDirectoryW(WideFromUtf8(subfolder).c_str(), nullptr));
    const std::string source = subfolder + "\\\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.prn"; // Отчёт.prn
    test::WriteFile(source, Content);

    ConvertFile(source, true, receiver_);

    EXPECT_EQ(ReadFile(subfolder + "\\\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82_c.prn"),
              test::ConvertByteByByte(Content, true));
}

TEST_F(WinPlatformFileTest, ConvertsAFileWhosePathIsLongerThanTheOldLimit)
{
    std::string deep = folder_.Path();
    // Each turn adds 41 characters, so a folder path of 50 ends at 337 after seven turns. Every
    // single name stays short; only the whole path passes MAX_PATH, 260.
    while (deep.size() < 300) {
        deep += "\\a-folder-name-of-forty-characters-long.d";
        ASSERT_TRUE(::CreateDirectoryW(LongWidePath(deep).c_str(), nullptr)) << "error " << ::GetLastError();
    }
    const std::string source = deep + "\\report.prn";
    const std::wstring wideSource = LongWidePath(source);
    // Opened with no sharing at all, so this handle has to be closed before ConvertFile can open
    // the source.
    const HANDLE file = ::CreateFileW(wideSource.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file, Content.data(), static_cast<DWORD>(Content.size()), &written, nullptr));
    ::CloseHandle(file);

    ConvertFile(source, true, receiver_);

    EXPECT_EQ(receiver_.advances, static_cast<std::int64_t>(Content.size()));
    EXPECT_NE(::GetFileAttributesW(LongWidePath(deep + "\\report_c.prn").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(WinPlatformFileTest, ADriveRelativePathLandsInThatDrivesCurrentFolder)
{
    // The current folder belongs to the whole process, so it is put back on both ways out of the
    // test.
    const std::string before = CurrentDirectory();
    ChangeDirectory(folder_.Path());
    test::WriteFile(folder_ / "REPORT.PRN", Content);
    // Without a backslash after the colon, "C:REPORT.PRN" is looked up in the current folder of
    // drive C. The temporary folder's path has to begin with a drive letter for this.
    const std::string drive = folder_.Path().substr(0, 2); // "C:"

    try {
        ConvertFile(drive + "REPORT.PRN", true, receiver_);
    } catch (...) {
        // Restored before the failure goes on: later tests rely on the old folder, and Windows
        // does not remove a folder that is a process's current one.
        ChangeDirectory(before);
        throw;
    }
    ChangeDirectory(before);

    EXPECT_EQ(ReadFile(folder_ / "REPORT_c.PRN"), test::ConvertByteByByte(Content, true));
}

// The source stays open to other programs for reading, writing and deleting
// (a rename is a delete of the old name); the output for reading and writing.
TEST_F(WinPlatformFileTest, OtherProgramsMayRenameTheSourceAndWriteBothFilesDuringARun)
{
    const std::string source = folder_ / "report.prn";
    test::WriteFile(source, Content);
    // Worked out before the run, because the source has another name by the time the output is
    // read.
    const std::string output = MakeOutputName(source);
    receiver_.onStart = [&] {
        for (const std::string &path : {source, output}) {
            // Windows checks sharing both ways: the run's handles must allow this access, and this
            // handle must allow the access the run already has, hence all three share flags.
            // OPEN_EXISTING also requires the output to stand under its own name by now.
            const HANDLE other = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, 0, nullptr);
            EXPECT_NE(other, INVALID_HANDLE_VALUE) << path << ": error " << ::GetLastError();
            ::CloseHandle(other);
        }
        // The rename needs delete sharing on the run's source handle. The run then goes on reading
        // through that handle, so the output is still complete.
        EXPECT_TRUE(::MoveFileW(WideFromUtf8(source).c_str(), WideFromUtf8(folder_ / "moved.prn").c_str()))
            << "error " << ::GetLastError();
    };

    ConvertFile(source, true, receiver_);

    EXPECT_EQ(ReadFile(output), test::ConvertByteByByte(Content, true));
    EXPECT_EQ(ReadFile(folder_ / "moved.prn"), Content);
}

// A device opens like a file; the run refuses it before any output exists,
// as it refuses a folder.
TEST_F(WinPlatformFileTest, ADeviceAsSourceIsNoRegularFile)
{
    // "NUL" would give "NUL_c" in the current folder.
    const std::string before = CurrentDirectory();
    ChangeDirectory(folder_.Path());
    try {
        ConvertFile("NUL", true, receiver_);
        // ADD_FAILURE lets the test go on to restore the current folder; FAIL would return from
        // here.
        ADD_FAILURE() << "no failure";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.Code(), 5);
        // Code 5 is also that of "File access denied", so the text is what tells the two refusals
        // apart.
        EXPECT_STREQ(error.what(), "Not a regular file");
    }
    ChangeDirectory(before);
    EXPECT_TRUE(receiver_.starts.empty());
    EXPECT_TRUE(ReadFolder(folder_.Path()).empty()) << "an output was made";
}

struct BadNameCase {
    const char *name;
    std::string fileName;
    int code;
    const char *message;
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class WinBadName : public WinPlatformFileTest, public testing::WithParamInterface<BadNameCase> {};

TEST_P(WinBadName, FailsBeforeAnyOutputExists)
{
    // The name is only passed to the run, never created, so the folder starts empty and anything
    // found in it afterwards came from the run.
    const std::string source = folder_ / GetParam().fileName;
    try {
        ConvertFile(source, true, receiver_);
        FAIL() << "no failure";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.Code(), GetParam().code);
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    EXPECT_TRUE(receiver_.starts.empty());
    EXPECT_TRUE(ReadFolder(folder_.Path()).empty()) << "something was created";
}

// The first name begins with a byte that cannot start a UTF-8 character, so it has no UTF-16 form;
// "<" and "*" are characters Windows reserves. All three end in the same code and text.
INSTANTIATE_TEST_SUITE_P(
    Names, WinBadName,
    testing::Values(BadNameCase{"NotUtf8", "\x8E\x92\x97\x85\x92.prn", 3, "Invalid filename"},
                    BadNameCase{"CharacterWindowsRefuses", "a<b.prn", 3, "Invalid filename"},
                    BadNameCase{"WildcardInName", "*.prn", 3, "Invalid filename"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace kirilon
