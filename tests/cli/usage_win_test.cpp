#include "command_run.h"

#include <gtest/gtest.h>

namespace kirilon::test {
namespace {

class WindowsHelpSwitch : public testing::TestWithParam<std::vector<std::string>> {};

// "/?", Windows' own way to ask for a program's help, prints what --help
// prints, wherever it stands, and converts nothing.
TEST_P(WindowsHelpSwitch, PrintsTheHelp)
{
    const CommandResult help = RunConverter({"--help"});
    ASSERT_EQ(help.exitStatus, 0);
    ASSERT_NE(help.out.find("Usage: kirilon-convert"), std::string::npos) << help.out;

    const CommandResult result = RunConverter(GetParam());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, help.out);
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(CommandLines, WindowsHelpSwitch,
                         testing::Values(std::vector<std::string>{"/?"},
                                         std::vector<std::string>{"-r", "missing folder", "/?"}));

} // namespace
} // namespace kirilon::test
