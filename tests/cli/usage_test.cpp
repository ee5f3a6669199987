/*
 * Runs the converter with command lines it must refuse, one run for each case in the table at the
 * end. Every run gets a fresh folder with the same two files, whose tree is recorded before the
 * run and compared after it. A case gives only the arguments and the first line expected on
 * standard error. The status, the empty standard output and the two closing lines are common to
 * the whole table and are checked in the test body.
 */
#include "cli_test_files.h"
#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kirilon::test {
namespace {

struct UsageCase {
    const char *name;
    std::vector<std::string> arguments;   // run in a folder holding a.prn and dir/b.prn
    const char *message;                  // the first line, after "kirilon-convert: "
};

class UsageError : public testing::TestWithParam<UsageCase> {};

// A short usage line, status 2, and no file touched, even those named before the fault.
TEST_P(UsageError, PrintsTheUsageAndChangesNothing)
{
    TemporaryFolder folder;
    WriteFile(folder / "a.prn", SampleReport(100));
    std::filesystem::create_directory(folder / "dir");
    WriteFile(folder / "dir/b.prn", SampleReport(100));
    // Recorded once both files exist and before the run. {"a.prn", "dir"} names a good file before
    // the fault, so a command that converted its paths while still reading them would leave
    // a_c.prn and fail the last comparison.
    const auto before = TreeOf(folder.Path());

    const CommandResult result = RunConverter(GetParam().arguments, {.folder = folder.Path()});

    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    const std::vector<std::string> lines = LinesOf(result.err);
    // The lines are indexed below, so a wrong count has to end the test here: after an EXPECT it
    // would go on and could read past the end of the vector.
    ASSERT_EQ(lines.size(), 3u) << result.err;
    EXPECT_EQ(lines[0], std::string("kirilon-convert: ") + GetParam().message);
    EXPECT_EQ(lines[1], "Usage: kirilon-convert [OPTIONS] PATH...");
    EXPECT_EQ(lines[2], "Try 'kirilon-convert --help' for more information.");
    EXPECT_EQ(TreeOf(folder.Path()), before);
}

// The name becomes part of the test's name, so it must be unique in the table and made of letters
// and digits. Messages are compared whole, and "-j 0" is reported under the long name, --jobs.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageError,
    testing::Values(
        UsageCase{"NoPath", {}, "PATH is required"},
        UsageCase{"UnknownOption", {"--frobnicate", "a.prn"}, "unknown option: --frobnicate"},
        UsageCase{"UnknownOptionAlone", {"--bogus"}, "unknown option: --bogus"},
        UsageCase{"UnknownShortOption", {"-x.prn"}, "unknown option: -x.prn"},
        UsageCase{"EmptyMask", {"-r", "--mask", "", "dir"}, "--mask: no file-name pattern in ''"},
        UsageCase{"MaskOfSeparatorsOnly", {"-r", "--mask", ";", "dir"}, "--mask: no file-name pattern in ';'"},
        UsageCase{"FolderWithoutRecursive", {"a.prn", "dir"}, "dir is a folder; -r converts the files under it"},
        UsageCase{"FilterBesideAFile", {"a.prn", "-"}, "- (standard input) must be the only PATH"},
        UsageCase{"NoJobs", {"-j", "0", "a.prn"}, "--jobs: Value 0 not in range 1 to 256"},
        UsageCase{"JobsNotANumber", {"--jobs", "many", "a.prn"},
                  "--jobs: Value many not in range 1 to 256"},
        UsageCase{"InPlaceWithAnOutputFolder", {"-i", "-o", "out", "a.prn"},
                  "-i replaces the sources; -o writes the copies elsewhere: choose one"},
        UsageCase{"InPlaceWithASuffixAndAnOutputFolder", {"--in-place=.bak", "--output-dir", "out", "a.prn"},
                  "-i replaces the sources; -o writes the copies elsewhere: choose one"},
        UsageCase{"InPlaceFilter", {"-i", "-"},
                  "- (standard input) is converted to standard output: -o and -i are for files"},
        UsageCase{"OutputFolderFilter", {"-o", "out", "-"},
                  "- (standard input) is converted to standard output: -o and -i are for files"},
        UsageCase{"InPlaceCheck", {"--check", "-i.bak", "a.prn"},
                  "--check writes nothing: -o and -i are for a conversion"},
        UsageCase{"NoOutputFolder", {"-o", "", "a.prn"}, "-o: no folder named"},
        // The output folder is not made before the paths are found usable.
        UsageCase{"OutputFolderForAFolderWithoutRecursive", {"-o", "out", "dir"},
                  "dir is a folder; -r converts the files under it"}),
    [](const testing::TestParamInfo<UsageCase> &info) { return info.param.name; });

} // namespace
} // namespace kirilon::test
