// Names as the command shows them: escaped on a terminal, raw in a file;
// the same file through two paths once; names the system cannot reach as
// invalid filenames; and a standard output that takes no lines.
#include "cli_test_files.h"
#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kirilon::test {
namespace {

namespace fs = std::filesystem;

// A name that would clear the screen and one that would start a new line.
const std::string EscapeName = "a\x1b[2Jb.prn";
const std::string NewlineName = "c\nd.prn";

class ShownNames : public testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(folder_ / EscapeName, SampleReport(100));
        WriteFile(folder_ / NewlineName, SampleReport(100));
    }

    TemporaryFolder folder_;
};

TEST_F(ShownNames, AreEscapedOnATerminal)
{
    const std::string command = std::string(KIRILON_CONVERT_PATH) + " -r " + folder_.Path();
    const CommandResult result = RunProgram("/usr/bin/script", {"-q", "-e", "-c", command, "/dev/null"});

    ASSERT_EQ(result.exitStatus, 0) << result.out;
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("/a\\033[2Jb.prn -> " + folder_.Path() + "/a\\033[2Jb_c.prn"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("/c\\nd.prn -> "), std::string::npos) << result.out;
    EXPECT_TRUE(FileExists(folder_ / "a\x1b[2Jb_c.prn"));
}

TEST_F(ShownNames, AreRawInAFileOrAPipe)
{
    const CommandResult result = RunConverter({"-r", folder_.Path()});

    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find(folder_ / EscapeName + " -> " + folder_ / "a\x1b[2Jb_c.prn\n"), std::string::npos);
    EXPECT_NE(result.out.find(folder_ / NewlineName + " -> "), std::string::npos);
}

// "l" leads to "d": the one file, with its one output, is converted once,
// whichever path names it, and its output found through the link is skipped.
TEST(SameFile, ThroughTwoPathsIsConvertedOnce)
{
    TemporaryFolder folder;
    fs::create_directory(folder / "d");
    fs::create_directory_symlink("d", folder / "l");
    WriteFile(folder / "d/A.PRN", SampleReport(500));

    const CommandResult once = RunConverter({"d/A.PRN", "l/A.PRN", "./l/A.PRN"}, {.folder = folder.Path()});
    const CommandResult again = RunConverter({"-r", "d", "l"}, {.folder = folder.Path()});

    EXPECT_EQ(once.exitStatus, 0) << once.err;
    EXPECT_EQ(once.out, "d/A.PRN -> d/A_c.PRN\n1 converted, 0 failed, 2 skipped\n");
    EXPECT_EQ(again.out, "d/A.PRN -> d/A_c.PRN\n1 converted, 0 failed, 3 skipped\n");
    EXPECT_TRUE(ReadFile(folder / "d/A_c.PRN") == ConvertByteByByte(SampleReport(500), true));
}

// A name longer than the file system takes, and a path through a loop of
// links, reach nothing: "Invalid filename", like a missing folder.
TEST(Unreachable, NamesAreInvalidFilenames)
{
    TemporaryFolder folder;
    fs::create_directory_symlink("loop", folder / "loop");
    const std::string tooLong = folder / (std::string(300, 'n') + ".prn");
    const std::string throughLoop = folder / "loop/a.prn";

    const CommandResult result = RunConverter({tooLong, throughLoop});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, tooLong + ": Invalid filename.\n" + throughLoop + ": Invalid filename.\n");
}

// Lines the disk cannot take fail the run, said once, after the copies were made.
TEST(StandardOutput, ThatTakesNoLinesFailsTheRun)
{
    TemporaryFolder folder;
    WriteFile(folder / "A.PRN", SampleReport(500));
    const std::string command = std::string(KIRILON_CONVERT_PATH) + " " + folder / "A.PRN" + " > /dev/full";

    const CommandResult result = RunProgram("/bin/sh", {"-c", command});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "kirilon-convert: standard output: Disk full.\n");
    EXPECT_TRUE(ReadFile(folder / "A_c.PRN") == ConvertByteByByte(SampleReport(500), true));
}

} // namespace
} // namespace kirilon::test
