#include "cli_test_files.h"
#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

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
    CommandResult RunOnTerminal(const std::string &delay, const std::string &setting = "") const
    {
        const std::string command = setting + "KIRILON_PROGRESS_DELAY=" + delay + " " + KIRILON_CONVERT_PATH + " -r " +
                                    folder_.Path();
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

// The characters of UTF-8 text, or nothing when a character is cut short.
std::optional<std::size_t> CharactersOf(std::string_view text)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (at + length > text.size())
            return std::nullopt;
        at += length;
    }
    return characters;
}

// The Russian line on a narrow terminal: cut between characters, drawn and
// erased in characters, not bytes, so that none of it runs into a second row.
TEST_F(Progress, RussianLineKeepsToTheTerminalsWidth)
{
    const CommandResult result = RunOnTerminal("0", "stty cols 40; LC_ALL=C.UTF-8 LANGUAGE=ru ");
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    std::size_t progressLines = 0;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= result.out.size(); ++at) {
        if (at < result.out.size() && result.out[at] != '\r' && result.out[at] != '\n')
            continue;
        const std::string_view segment = std::string_view(result.out).substr(start, at - start);
        start = at + 1;
        const bool progress = segment.starts_with("файлов: ");
        const bool erasing = !segment.empty() && segment.find_first_not_of(' ') == std::string_view::npos;
        if (!progress && !erasing)
            continue;
        progressLines += progress ? 1 : 0;
        const std::optional<std::size_t> characters = CharactersOf(segment);
        ASSERT_TRUE(characters) << "cut inside a character: " << segment;
        EXPECT_LE(*characters, 39u) << segment;
    }
    EXPECT_GT(progressLines, 0u) << result.out;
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
