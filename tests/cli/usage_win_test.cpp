/*
 * Checks what the command does itself on Windows, where no shell does it first: it answers "/?"
 * with its help and expands wildcards. The help test compares two runs, so it holds whatever the
 * help text says. The wildcard cases run in a freshly filled folder and compare standard output
 * line by line, which fixes both the files a pattern matches and their order. A last test covers a
 * pattern that matches nothing.
 */
#include "cli_test_files.h"
#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kirilon::test {
namespace {

class WindowsHelpSwitch : public testing::TestWithParam<std::vector<std::string>> {};

// "/?", Windows' own way to ask for a program's help, prints what --help
// prints, wherever it stands, and converts nothing.
TEST_P(WindowsHelpSwitch, PrintsTheHelp)
{
    const CommandResult help = RunConverter({"--help"});
    // Both checks on --help end the test on failure, as its output is the measure for the second
    // run: two equal but empty outputs would otherwise pass.
    ASSERT_EQ(help.exitStatus, 0);
    ASSERT_NE(help.out.find("Usage: kirilon-convert"), std::string::npos) << help.out;

    const CommandResult result = RunConverter(GetParam());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, help.out);
    EXPECT_EQ(result.err, "");
}

// The second case puts "/?" after a path that is not there. Status 0 and an empty standard error
// show that the help is given before the paths are looked at.
INSTANTIATE_TEST_SUITE_P(CommandLines, WindowsHelpSwitch,
                         testing::Values(std::vector<std::string>{"/?"},
                                         std::vector<std::string>{"-r", "missing folder", "/?"}));

// The console hands a program its wildcards as typed: the command expands
// them itself, as the Windows names match them.
struct WildcardCase {
    const char *name;
    std::vector<std::string> arguments;   // "FOLDER" stands for the test's folder
    std::vector<std::string> lines;       // what standard output shows
};

class Wildcards : public testing::TestWithParam<WildcardCase> {};

TEST_P(Wildcards, AreExpandedByTheCommand)
{
    TemporaryFolder folder;
    // top.txt is there to be missed: "?" stands for exactly one character, so "?.txt" takes c.txt
    // and not top.txt.
    for (const char *name : {"a.prn", "B.PRN", "c.txt", "top.txt"})
        WriteFile(folder / name, SampleReport(300));
    std::filesystem::create_directory(NativePath(folder / "АРХИВ"));
    WriteFile(folder / "АРХИВ/Отчёт.PRN", SampleReport(300));
    WriteFile(folder / "АРХИВ/deep.txt", SampleReport(300));
    // Puts the folder's path in place of each "FOLDER", whose length is the 6. The search goes on
    // behind the inserted path, so a path that itself holds the word is not replaced again without
    // end.
    const auto inFolder = [&folder](std::string text) {
        for (std::size_t at = 0; (at = text.find("FOLDER", at)) != std::string::npos; at += folder.Path().size())
            text.replace(at, 6, folder.Path());
        return text;
    };
    std::vector<std::string> arguments;
    for (const std::string &argument : GetParam().arguments)
        arguments.push_back(inFolder(argument));
    const CommandResult result = RunConverter(arguments, {.folder = folder.Path()});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    std::vector<std::string> expected;
    for (const std::string &line : GetParam().lines)
        expected.push_back(inFolder(line));
    EXPECT_EQ(LinesOf(result.out), expected);
}

// Files come out in an order that ignores letter case: a.prn stands before B.PRN, though "B"
// (0x42) is below "a" (0x61) as a byte. The output keeps the letter case of the name on disk, not
// that of the pattern.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Wildcards,
    testing::Values(
        WildcardCase {"Star", {"*.prn"}, {"a.prn -> a_c.prn", "B.PRN -> B_c.PRN", "2 converted, 0 failed, 0 skipped"}},
        WildcardCase {"LetterCaseIgnoredAfterTheEndOfOptions", {"-j", "1", "--", "*.PRN", "?.TXT"},
                      {"a.prn -> a_c.prn", "B.PRN -> B_c.PRN", "c.txt -> c_c.txt", "3 converted, 0 failed, 0 skipped"}},
        WildcardCase {"QuestionMark", {"?.txt"}, {"c.txt -> c_c.txt", "1 converted, 0 failed, 0 skipped"}},
        WildcardCase {"CyrillicFolder", {"АРХИВ\\*.prn"},
                      {"АРХИВ\\Отчёт.PRN -> АРХИВ\\Отчёт_c.PRN", "1 converted, 0 failed, 0 skipped"}},
        WildcardCase {"FullPath", {"FOLDER\\АРХИВ\\*.PRN"},
                      {"FOLDER\\АРХИВ\\Отчёт.PRN -> FOLDER\\АРХИВ\\Отчёт_c.PRN", "1 converted, 0 failed, 0 skipped"}},
        WildcardCase {"NoWildcard", {"B.PRN"}, {"B.PRN -> B_c.PRN", "1 converted, 0 failed, 0 skipped"}},
        // The mask is the command's own pattern, for the folders it walks:
        // expanded here, it would name top.txt alone.
        WildcardCase {"MaskLeftAlone", {"-r", "--mask", "*.txt", "АРХИВ"},
                      {"АРХИВ\\deep.txt -> АРХИВ\\deep_c.txt", "1 converted, 0 failed, 0 skipped"}}),
    [](const testing::TestParamInfo<WildcardCase> &info) { return info.param.name; });

TEST(WildcardsMatchingNothing, StayAsGiven)
{
    TemporaryFolder folder;
    WriteFile(folder / "a.prn", SampleReport(300));
    const CommandResult result = RunConverter({"*.xyz", "a.prn"}, {.folder = folder.Path()});
    // Status 1, not the 2 of a usage error: the pattern is taken as the name of a file that fails,
    // and a.prn after it is still converted.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(result.err.starts_with("*.xyz: ")) << result.err;
    EXPECT_TRUE(FileExists(folder / "a_c.prn"));
}

} // namespace
} // namespace kirilon::test
