/*
 * Runs the command on files named one by one and checks its exit status, its output lines and the
 * bytes it writes. The parameterized test converts the same source through the command and through
 * ConvertFile, then holds the result against ConvertByteByByte as well. The other tests cover
 * quiet runs and the handling of several names, one of them a repeat.
 */
#include "cli_test_files.h"
#include "command_run.h"
#include "recording_receiver.h"
#include "test_files.h"
#include "run/conversion_run.h"
#include "run/convert_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kirilon::test {
namespace {

struct SingleFileCase {
    const char *name;
    std::vector<std::string> options;
    // Must agree with options: it drives both expected results, while options reach only the
    // command.
    bool collapseSpaces;
    std::size_t length;
};

class SingleFile : public testing::TestWithParam<SingleFileCase> {};

// The command's copy is the library's copy, byte for byte; an older copy is overwritten.
TEST_P(SingleFile, WritesTheLibrarysBytesBesideTheSource)
{
    const SingleFileCase &given = GetParam();
    TemporaryFolder folder;
    const Bytes source = SampleReport(given.length);
    WriteFile(folder / "REPORT.PRN", source);
    // The old copy is 100 bytes longer than the source and all 'x', so a tail left from it would
    // break the comparisons below.
    WriteFile(folder / "REPORT_c.PRN", Bytes(given.length + 100, 'x'));
    // Both conversions produce a REPORT_c.PRN, so the library works in a folder of its own and
    // neither result overwrites the other.
    std::filesystem::create_directory(folder / "library");
    WriteFile(folder / "library/REPORT.PRN", source);
    NoReceiver receiver;
    ConvertFile(folder / "library/REPORT.PRN", given.collapseSpaces, receiver);

    std::vector<std::string> arguments = given.options;
    arguments.push_back("REPORT.PRN");
    const CommandResult result = RunConverter(arguments, {.folder = folder.Path()});

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(LinesOf(result.out),
              (std::vector<std::string>{"REPORT.PRN -> REPORT_c.PRN", "1 converted, 0 failed, 0 skipped"}));
    const Bytes written = ReadFile(folder / "REPORT_c.PRN");
    EXPECT_TRUE(written == ReadFile(folder / "library/REPORT_c.PRN"));
    // Catches a mistake that the command and ConvertFile share, which comparing those two alone
    // would miss.
    EXPECT_TRUE(written == ConvertByteByByte(source, given.collapseSpaces));
    EXPECT_TRUE(ReadFile(folder / "REPORT.PRN") == source);
}

// The lengths cover no bytes at all, less than a full multiple, exactly one ConversionBlockSize,
// and three of them with 77 bytes over.
INSTANTIATE_TEST_SUITE_P(
    Options, SingleFile,
    testing::Values(SingleFileCase{"SpacesCollapsed", {}, true, 3 * ConversionBlockSize + 77},
                    SingleFileCase{"KeepSpacesShortOption", {"-k"}, false, 3 * ConversionBlockSize + 77},
                    SingleFileCase{"KeepSpacesLongOption", {"--keep-spaces"}, false, 1000},
                    SingleFileCase{"Empty", {}, true, 0},
                    SingleFileCase{"OneJob", {"-j", "1"}, true, ConversionBlockSize}),
    [](const testing::TestParamInfo<SingleFileCase> &info) { return info.param.name; });

TEST(SingleFileQuiet, PrintsNothingWhenAllIsWell)
{
    TemporaryFolder folder;
    WriteFile(folder / "a.prn", SampleReport(5000));
    const CommandResult result = RunConverter({"-q", folder / "a.prn"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(ReadFile(folder / "a_c.prn") == ConvertByteByByte(SampleReport(5000), true));
}

// Named files are converted whatever their names, each once, in the order named.
TEST(SingleFileNamed, ConvertsEachFileOnceInTheOrderNamed)
{
    TemporaryFolder folder;
    WriteFile(folder / "b.txt", SampleReport(300));
    WriteFile(folder / "A", SampleReport(200));
    // Naming b.txt before A tells the order named from a sorted one. The third argument is b.txt
    // spelled differently: it counts as skipped, and the exit status stays 0.
    const CommandResult result = RunConverter({"b.txt", "A", "./b.txt"}, {.folder = folder.Path()});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(LinesOf(result.out),
              (std::vector<std::string>{"b.txt -> b_c.txt", "A -> A_c", "2 converted, 0 failed, 1 skipped"}));
    EXPECT_TRUE(ReadFile(folder / "A_c") == ConvertByteByByte(SampleReport(200), true));
}

} // namespace
} // namespace kirilon::test
