/*
 * Runs kirilon-convert on files it cannot convert and checks the failure line, the exit status and
 * the files left behind. Each case prepares one failing path inside a FailureSetup, which holds
 * whatever must stay in force during the run, and the shared test puts that path between two good
 * files. A case that cannot be arranged on this machine gives a reason and is skipped. A separate
 * test checks that a locked output and its source keep their bytes.
 */
#include "cli_test_files.h"
#include "command_run.h"
#include "read_only_file.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace kirilon::test {
namespace {

namespace fs = std::filesystem;

// What a case may hold for the length of its test, released before the folder goes.
struct FailureSetup {
    // Declared first, so it is destroyed after the other members.
    TemporaryFolder folder;
    std::optional<ReadOnlyFile> readOnly;
    std::optional<SmallTmpfs> smallDisk;
    std::string skip;   // why the case cannot be set up here, if it cannot

    // The body runs before any member is destroyed, so the lock and then the small disk are
    // released while the folder still exists.
    ~FailureSetup()
    {
        readOnly.reset();
        smallDisk.reset();
    }
};

// Each case prepares a file whose run fails and returns its path.
struct FailureCase {
    const char *name;
    // Runs after the two good files are written. It may fill `skip`, and then its returned path is
    // not used.
    std::function<std::string(FailureSetup &)> prepare;
    const char *text;   // the failure line after "<path>: "
};

class Failure : public testing::TestWithParam<FailureCase> {};

// One line on standard error for the failed file; the others are still converted.
TEST_P(Failure, PrintsOneLineAndConvertsTheOthers)
{
    FailureSetup setup;
    const TemporaryFolder &folder = setup.folder;
    WriteFile(folder / "good.prn", SampleReport(2000));
    WriteFile(folder / "last.prn", SampleReport(3000));
    const std::string failing = GetParam().prepare(setup);
    if (!setup.skip.empty())
        GTEST_SKIP() << setup.skip;

    // The failing path stands in the middle, so the last file shows that the run goes on after a
    // failure.
    const CommandResult result = RunConverter({folder / "good.prn", failing, folder / "last.prn"});

    EXPECT_EQ(result.exitStatus, 1);
    // The whole error stream is compared, so a second line or a message about a good file fails
    // the test too.
    EXPECT_EQ(result.err, failing + ": " + GetParam().text + "\n");
    const std::vector<std::string> lines = LinesOf(result.out);
    // Two conversions and the summary: the failed file leaves no line on standard output.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], folder / "good.prn" + " -> " + folder / "good_c.prn");
    EXPECT_EQ(lines[1], folder / "last.prn" + " -> " + folder / "last_c.prn");
    EXPECT_EQ(lines[2], "2 converted, 1 failed, 0 skipped");
    // The second argument asks for runs of spaces to be collapsed, which the command does unless
    // it is given -k.
    EXPECT_TRUE(ReadFile(folder / "good_c.prn") == ConvertByteByByte(SampleReport(2000), true));
    EXPECT_TRUE(ReadFile(folder / "last_c.prn") == ConvertByteByByte(SampleReport(3000), true));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Failure,
    testing::Values(
        FailureCase{"MissingFile", [](FailureSetup &setup) { return setup.folder / "missing.prn"; },
                    "File not found."},
        FailureCase{"MissingFolder", [](FailureSetup &setup) { return setup.folder / "nowhere/report.prn"; },
                    "Invalid filename."},
        FailureCase{"ReadOnlyOutput",
                    [](FailureSetup &setup) {
                        const std::string failing = setup.folder / "locked.prn";
                        WriteFile(failing, SampleReport(100));
                        // The old output must exist before it can be made read-only, and it has
                        // the name the conversion of locked.prn would write.
                        WriteFile(setup.folder / "locked_c.prn", BytesOf("old"));
                        setup.readOnly.emplace(setup.folder / "locked_c.prn");
                        // The lock may not take hold in every environment; the case is then
                        // skipped, since the conversion could succeed.
                        if (!setup.readOnly->Active())
                            setup.skip = setup.readOnly->WhyNot();
                        return failing;
                    },
                    "File access denied."},
        FailureCase{"OutputLinkedToTheSource",
                    [](FailureSetup &setup) {
                        const std::string failing = setup.folder / "self.prn";
                        WriteFile(failing, SampleReport(100));
                        std::error_code linkError;
                        // The relative target is resolved from the link's own folder, so writing
                        // self_c.prn would write into self.prn.
                        fs::create_symlink("self.prn", setup.folder / "self_c.prn", linkError);
                        if (linkError)
                            setup.skip = "cannot make a symbolic link here: " + linkError.message();
                        return failing;
                    },
                    "Output file would overwrite the source."},
        FailureCase{"DiskFull",
                    [](FailureSetup &setup) {
                        // Of the 64 KiB, the source below takes 40, which leaves at most 24 KiB
                        // for the output.
                        setup.smallDisk.emplace(setup.folder / "small", 64 * 1024);
                        if (!setup.smallDisk->Mounted()) {
                            setup.skip = setup.smallDisk->WhyNot();
                            // A std::string rather than "", because both returns of the lambda
                            // must have the same type.
                            return std::string();
                        }
                        // The source takes most of the disk, so its output finds no room.
                        const std::string failing = setup.folder / "small/big.prn";
                        WriteFile(failing, SampleReport(40 * 1024));
                        return failing;
                    },
                    "Disk full."}),
    [](const testing::TestParamInfo<FailureCase> &info) { return info.param.name; });

// The source and the failing file's old output are left as they were.
TEST(FailureKeeps, TheReadOnlyOutputUnchanged)
{
    TemporaryFolder folder;
    WriteFile(folder / "locked.prn", SampleReport(100));
    WriteFile(folder / "locked_c.prn", BytesOf("old"));
    // Declared after the folder and so destroyed before it: the lock is gone when the folder is
    // removed.
    const ReadOnlyFile locked(folder / "locked_c.prn");
    if (!locked.Active())
        GTEST_SKIP() << locked.WhyNot();
    // With -q the summary is left out as well, so standard output must be empty and the failure
    // shows in the exit status.
    const CommandResult result = RunConverter({"-q", folder / "locked.prn"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(ReadFile(folder / "locked_c.prn") == BytesOf("old"));
    // SampleReport gives the same bytes for the same length, so no copy of the source has to be
    // kept.
    EXPECT_TRUE(ReadFile(folder / "locked.prn") == SampleReport(100));
}

} // namespace
} // namespace kirilon::test
