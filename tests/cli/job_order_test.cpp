#include "cli_test_files.h"
#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace kirilon::test {
namespace {

// "f<index><ending>", built in steps: g++ 12 warns falsely on "f" + to_string + ".prn".
std::string Numbered(int index, const char *ending)
{
    std::string name = "f";
    name += std::to_string(index);
    name += ending;
    return name;
}

class JobOrder : public testing::TestWithParam<const char *> {};

// Large files first and small ones after: with several jobs the small ones
// finish first, and their lines must still wait for the large ones'.
TEST_P(JobOrder, LinesComeInTheOrderNamed)
{
    TemporaryFolder folder;
    std::vector<std::string> arguments = {"-j", GetParam()};
    std::vector<std::string> expected;
    for (int index = 0; index < 24; ++index) {
        const std::string name = Numbered(index, ".prn");
        WriteFile(folder / name, SampleReport(index < 4 ? (8 << 20) : 100));
        arguments.push_back(name);
        expected.push_back(name + " -> " + Numbered(index, "_c.prn"));
    }
    arguments.push_back("missing.prn");
    arguments.push_back("last.prn");
    WriteFile(folder / "last.prn", SampleReport(10));
    expected.push_back("last.prn -> last_c.prn");
    expected.push_back("25 converted, 1 failed, 0 skipped");

    const CommandResult result = RunConverter(arguments, {.folder = folder.Path()});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(LinesOf(result.out), expected);
    EXPECT_EQ(result.err, "missing.prn: File not found.\n");
    EXPECT_TRUE(ReadFile(folder / "f0_c.prn") == ConvertByteByByte(SampleReport(8 << 20), true));
}

INSTANTIATE_TEST_SUITE_P(Jobs, JobOrder, testing::Values("1", "8", "256"));

} // namespace
} // namespace kirilon::test
