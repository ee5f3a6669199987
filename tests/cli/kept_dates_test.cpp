// -p: the copy gets the source's access and modification times; without it
// the run dates the copy.

#include "cli_test_files.h"
#include "command_run.h"
#include "dated_files_posix.h"
#include "test_files.h"
#include "run/conversion_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace kirilon::test {
namespace {

struct KeptDatesCase {
    const char *name;
    std::vector<std::string> options;
    std::size_t length;
    bool oldCopy;   // a copy of the same name is there before
    // Must match the --eol given in options: the expected bytes are built from this field, not
    // read from the command line.
    LineEnds ends = LineEnds::AsStored;
};

// Each case runs the converter once and checks the copy's two times first, then its bytes.
class KeptDates : public testing::TestWithParam<KeptDatesCase> {};

TEST_P(KeptDates, TheCopyHasTheSourcesTimes)
{
    TemporaryFolder folder;
    WriteFile(folder / "A.PRN", SampleReport(GetParam().length));
    // Dated after the write, since writing would set the modification time anew.
    Date(folder / "A.PRN");
    if (GetParam().oldCopy)
        WriteFile(folder / "A_c.PRN", Bytes(10, 'x'));
    std::vector<std::string> arguments = GetParam().options;
    arguments.push_back(folder / "A.PRN");
    const CommandResult result = RunConverter(arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Taken before the copy is read further down: reading a file can move its access time, and the
    // check would then see the test's own read.
    const struct stat copy = StatusOf(folder / "A_c.PRN");
    EXPECT_TRUE(SameTime(copy.st_mtim, Modified)) << copy.st_mtim.tv_sec;
    EXPECT_TRUE(SameTime(copy.st_atim, Accessed)) << copy.st_atim.tv_sec;
    // Only the modification time is compared here, because the conversion reads the source and
    // that read may move its access time.
    EXPECT_TRUE(SameTime(StatusOf(folder / "A.PRN").st_mtim, Modified)) << "the source's own date";
    EXPECT_TRUE(ReadFile(folder / "A_c.PRN") ==
                WithLineEnds(ConvertByteByByte(SampleReport(GetParam().length), true), GetParam().ends));
}

// ReadAhead is three whole blocks and 5 bytes, so its last block is a short one; Empty has no byte
// to convert, yet its copy must still be made and dated.
INSTANTIATE_TEST_SUITE_P(
    Options, KeptDates,
    testing::Values(KeptDatesCase {"Short", {"-p"}, 5000, false},
                    KeptDatesCase {"Long", {"--preserve"}, 5000, false},
                    KeptDatesCase {"OverAnOldCopy", {"-p"}, 5000, true},
                    KeptDatesCase {"ReadAhead", {"-p", "--eol", "lf"}, 3 * ConversionBlockSize + 5, false, LineEnds::Lf},
                    KeptDatesCase {"Empty", {"-p"}, 0, false}),
    [](const testing::TestParamInfo<KeptDatesCase> &info) { return info.param.name; });

TEST(KeptDatesNotAsked, TheRunDatesTheCopy)
{
    TemporaryFolder folder;
    WriteFile(folder / "A.PRN", SampleReport(500));
    Date(folder / "A.PRN");
    ASSERT_EQ(RunConverter({folder / "A.PRN"}).exitStatus, 0);
    // The margin is 31,536,000 seconds, a year of 365 days: a copy dated by the run passes as long
    // as Modified lies further back than that.
    EXPECT_GT(StatusOf(folder / "A_c.PRN").st_mtim.tv_sec, Modified.tv_sec + 3600L * 24 * 365);
}

// A link planted at the copy's name is refused as always, and -p dates
// neither the link nor what it points to.
TEST(KeptDatesNotAsked, NothingThroughALinkAtTheCopysName)
{
    TemporaryFolder folder;
    WriteFile(folder / "A.PRN", SampleReport(500));
    Date(folder / "A.PRN");
    WriteFile(folder / "target", BytesOf("keep"));
    ASSERT_EQ(::symlink((folder / "target").c_str(), (folder / "A_c.PRN").c_str()), 0);
    // Status of the target under its own name, to compare after the run. StatusOf reports a link
    // itself rather than following it, as the S_ISLNK check below relies on.
    const struct stat before = StatusOf(folder / "target");
    const CommandResult result = RunConverter({"-p", folder / "A.PRN"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(S_ISLNK(StatusOf(folder / "A_c.PRN").st_mode));
    EXPECT_TRUE(SameTime(StatusOf(folder / "target").st_mtim, before.st_mtim));
    EXPECT_TRUE(ReadFile(folder / "target") == BytesOf("keep"));
}

} // namespace
} // namespace kirilon::test
