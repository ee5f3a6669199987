/*
 * Pipes generated text through the converter as a filter and compares the output with a
 * byte-by-byte conversion of the same input. The cases set the input's length and a run of spaces
 * against the conversion block size, each with and without -k. Outside Windows, a last test sends
 * the output to a device that refuses writes.
 */
#include "cli_test_files.h"
#include "command_run.h"
#include "test_files.h"
#include "run/conversion_run.h"

#include <gtest/gtest.h>

namespace kirilon::test {
namespace {

constexpr std::size_t Block = ConversionBlockSize;

// Source bytes with a run of spaces from `runStart` for `runLength` bytes,
// the rest a report: where a block ends inside the run, the space rule must
// carry across the edge.
Bytes WithSpaceRun(std::size_t length, std::size_t runStart, std::size_t runLength)
{
    Bytes bytes = SampleReport(length);
    for (std::size_t at = runStart; at < runStart + runLength && at < length; ++at)
        bytes[at] = ' ';
    return bytes;
}

struct FilterCase {
    const char *name;
    std::size_t length;
    std::size_t runStart;
    std::size_t runLength;
};

class Filter : public testing::TestWithParam<std::tuple<FilterCase, bool>> {};

TEST_P(Filter, WritesTheConvertedInputToStandardOutput)
{
    const auto &[given, keepSpaces] = GetParam();
    const Bytes input = WithSpaceRun(given.length, given.runStart, given.runLength);
    std::vector<std::string> arguments;
    if (keepSpaces)
        arguments.push_back("-k");
    arguments.push_back("-");
    TemporaryFolder folder;
    // The command runs in an empty folder, so the TreeOf check below would find a stray output
    // file.
    const CommandResult result =
        RunConverter(arguments, {.standardInput = std::string(input.begin(), input.end()), .folder = folder.Path()});

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(BytesOf(result.out) == ConvertByteByByte(input, !keepSpaces));
    EXPECT_TRUE(TreeOf(folder.Path()).empty()); // no file is written
}

// Runs end just before an edge, at it, or past it. RunAcrossTheEdge puts two spaces in the first
// block and one in the second; LongRunOverTwoEdges covers ten bytes of the first block, the whole
// second and ten of the third. Combine doubles the seven cases into fourteen tests.
INSTANTIATE_TEST_SUITE_P(
    BlockEdges, Filter,
    testing::Combine(testing::Values(FilterCase{"Empty", 0, 0, 0}, FilterCase{"OneSpace", 1, 0, 1},
                                     FilterCase{"OneBlockLessOne", Block - 1, Block - 4, 3},
                                     FilterCase{"OneBlock", Block, Block - 3, 3},
                                     FilterCase{"RunAcrossTheEdge", Block + 1, Block - 2, 3},
                                     FilterCase{"RunStartingTheSecondBlock", 2 * Block, Block, 5},
                                     FilterCase{"LongRunOverTwoEdges", 3 * Block + 7, Block - 10, Block + 20}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<FilterCase, bool>> &info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "KeepSpaces" : "Collapsed");
    });

#ifndef _WIN32
// A broken output ends the filter with a failure line and status 1.
TEST(FilterFailure, ReportsAFullOutputAsOneLine)
{
    // The shell is there for the redirection: writes to /dev/full fail with "no space left". Its
    // exit status is that of the converter, its last command.
    const CommandResult result = RunProgram("/bin/sh", {"-c", std::string(KIRILON_CONVERT_PATH) + " - >/dev/full"},
                                            {.standardInput = "\x8f\xe0\xa8\xa2\xa5\xe2\n"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "standard output: Disk full.\n");
}
#endif

} // namespace
} // namespace kirilon::test
