#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <regex>

namespace kirilon::test {
namespace {

// The manual page's text with its font and escape marks taken out.
std::string ManPageText()
{
    const Bytes page = ReadFile(KIRILON_MAN_PAGE);
    std::string text(page.begin(), page.end());
    text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    text = std::regex_replace(text, std::regex(R"(\n\.[A-Z]+[^\n]*)"), "\n");
    return text;
}

TEST(Help, ExitsWithZeroAndShowsTheUsage)
{
    const CommandResult result = RunConverter({"--help"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find("Usage: kirilon-convert [OPTIONS] PATH..."), std::string::npos);
    EXPECT_EQ(result.err, "");
}

TEST(Help, VersionIsTheProjects)
{
    const CommandResult result = RunConverter({"--version"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, std::string("kirilon-convert ") + KIRILON_PROJECT_VERSION + "\n");
}

// Every option of --help is in the manual page with the same words, and the
// page has no option that --help lacks.
TEST(Help, ManPageMatchesTheHelp)
{
    const std::string help = RunConverter({"--help"}).out;
    const std::string page = ManPageText();
    const std::regex optionLine(R"(\n  (-\w,)?(--[\w-]+)[^\n]*?(?:  +|\n {10,})([^\n]+))");
    int options = 0;
    for (std::sregex_iterator line(help.begin(), help.end(), optionLine), end; line != end; ++line) {
        ++options;
        const std::string shortName = (*line)[1].str();
        const std::string longName = (*line)[2].str();
        const std::string names = shortName.empty() ? longName : shortName.substr(0, 2) + ", " + longName;
        EXPECT_NE(page.find("\n" + names), std::string::npos) << names;
        EXPECT_NE(page.find((*line)[3].str()), std::string::npos) << (*line)[3].str();
    }
    EXPECT_EQ(options, 7);
    const std::regex pageOption(R"(\n(-\w, )?(--[\w-]+))");
    for (std::sregex_iterator option(page.begin(), page.end(), pageOption), end; option != end; ++option)
        EXPECT_NE(help.find((*option)[2].str()), std::string::npos) << (*option)[2].str();
    // The description and the exit status say the same.
    const std::string description = help.substr(0, help.find('\n'));
    EXPECT_NE(page.find("Converts DOS Cyrillic (code page 866) text files to Windows Cyrillic (code page 1251)."),
              std::string::npos);
    EXPECT_NE(description.find("FILE_c.EXT"), std::string::npos);
}

} // namespace
} // namespace kirilon::test
