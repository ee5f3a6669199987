#include "cli_test_files.h"
#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace kirilon::test {
namespace {

// A progress line is drawn with a carriage return and says how many files are done.
bool HasProgressLine(const std::string &text)
{
    return text.find("\r") != std::string::npos && text.find(" files, ") != std::string::npos;
}

// "r<index>.prn", built in steps: g++ 12 warns falsely on "r" + to_string + ".prn".
std::string ReportName(int index)
{
    std::string name = "r";
    name += std::to_string(index);
    name += ".prn";
    return name;
}

class Progress : public testing::Test {
protected:
    void SetUp() override
    {
        for (int index = 0; index < 3; ++index)
            WriteFile(folder_ / ReportName(index), SampleReport(1 << 20));
    }

    // The command with its standard streams on a pseudo-terminal, through script(1).
    CommandResult RunOnTerminal(const std::string &delay) const
    {
        const std::string command = "KIRILON_PROGRESS_DELAY=" + delay + " " + KIRILON_CONVERT_PATH + " -r " + folder_.Path();
        return RunProgram("/usr/bin/script", {"-q", "-e", "-c", command, "/dev/null"});
    }

    TemporaryFolder folder_;
};

TEST_F(Progress, NoneWhenStandardErrorIsNoTerminal)
{
    const CommandResult result = RunConverter({"-r", folder_.Path()}, {.environment = {{"KIRILON_PROGRESS_DELAY", "0"}}});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.find('\r'), std::string::npos);
}

TEST_F(Progress, DrawnOnATerminalAndRemovedAtTheEnd)
{
    const CommandResult result = RunOnTerminal("0");
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_TRUE(HasProgressLine(result.out)) << result.out;
    // The last thing before the summary is the progress line's removal: spaces, then a return.
    const std::size_t summary = result.out.find("3 converted, 0 failed, 0 skipped");
    ASSERT_NE(summary, std::string::npos) << result.out;
    const std::size_t lastReturn = result.out.rfind('\r', summary);
    ASSERT_NE(lastReturn, std::string::npos);
    const std::size_t erasing = result.out.find_last_not_of(' ', lastReturn - 1);
    EXPECT_EQ(result.out[erasing], '\r') << "no removal before the summary";
    EXPECT_LT(erasing + 10, lastReturn) << "the removal covers the line";
    // Every line of the run is on a line of its own, never mixed into the progress.
    for (int index = 0; index < 3; ++index) {
        const std::string path = folder_ / ReportName(index);
        EXPECT_NE(result.out.find("\r" + path + " -> "), std::string::npos) << path;
    }
}

TEST_F(Progress, NoneForShortWorkOnATerminal)
{
    const CommandResult result = RunOnTerminal(""); // the default delay
    ASSERT_EQ(result.exitStatus, 0);
    EXPECT_FALSE(HasProgressLine(result.out)) << result.out;
    EXPECT_NE(result.out.find("3 converted, 0 failed, 0 skipped"), std::string::npos);
}

// The total counts what will be converted: an old copy beside its source is
// skipped, so it is no part of it, and a --check run reads too little of
// each file for bytes to mean anything.
struct ProgressTotalCase {
    const char *name;
    std::vector<std::string> options;
    std::string total;   // what every drawn line shows after the bytes done
};

class ProgressTotal : public testing::TestWithParam<ProgressTotalCase> {};

TEST_P(ProgressTotal, CountsOnlyWhatWillBeConverted)
{
    TemporaryFolder folder;
    WriteFile(folder / "R.PRN", SampleReport(3'000'000));
    WriteFile(folder / "R_c.PRN", SampleReport(3'000'000));
    std::string command = std::string("KIRILON_PROGRESS_DELAY=0 ") + KIRILON_CONVERT_PATH;
    for (const std::string &option : GetParam().options)
        command += " " + option;
    command += " -r " + folder.Path();
    const CommandResult result = RunProgram("/usr/bin/script", {"-q", "-e", "-c", command, "/dev/null"});
    ASSERT_EQ(result.exitStatus, 0) << result.out;
    ASSERT_TRUE(HasProgressLine(result.out)) << result.out;
    EXPECT_NE(result.out.find(GetParam().total), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(" of 6.0 MB"), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Modes, ProgressTotal,
                         testing::Values(ProgressTotalCase {"Conversion", {}, " MB of 3.0 MB, "},
                                         ProgressTotalCase {"Check", {"--check"}, "2 files, 0.0 MB, "}),
                         [](const testing::TestParamInfo<ProgressTotalCase> &info) { return info.param.name; });

} // namespace
} // namespace kirilon::test
