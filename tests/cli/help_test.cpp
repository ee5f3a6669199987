#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace kirilon::test {
namespace {

void ReplaceAll(std::string &text, const std::string &from, const std::string &to)
{
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

// The manual page's text with its font changes and escaped hyphens taken out.
std::string ManPageText(const std::string &path)
{
    const Bytes page = ReadFile(path);
    std::string text(page.begin(), page.end());
    for (const char *font : {"\\fB", "\\fI", "\\fR", "\\fP"})
        ReplaceAll(text, font, "");
    ReplaceAll(text, "\\-", "-");
    return text;
}

std::string Trimmed(const std::string &text)
{
    const auto start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

// An option of --help: "-r, --recursive" as a manual page writes it, and its description.
struct HelpOption {
    std::string names;
    std::string longName;
    std::string description;
};

// The option lines of --help: "  -r,--recursive   Text", or "  --mask PATTERNS=*.prn   Text",
// the text on the next line when the names are long.
std::vector<HelpOption> OptionsOf(const std::string &help)
{
    std::vector<HelpOption> options;
    const std::vector<std::string> lines = LinesOf(help);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string &line = lines[index];
        if (!line.starts_with("  -"))
            continue;
        const std::string names = line.substr(2, line.find(' ', 2) - 2);
        const auto gap = line.find("  ", 2);
        const std::string description =
            gap != std::string::npos ? Trimmed(line.substr(gap)) : index + 1 < lines.size() ? Trimmed(lines[index + 1]) : "";
        const auto comma = names.find(',');
        HelpOption option;
        option.longName = comma == std::string::npos ? names : names.substr(comma + 1);
        option.names = comma == std::string::npos ? names : names.substr(0, comma) + ", " + option.longName;
        option.description = description;
        options.push_back(option);
    }
    return options;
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
    const std::vector<std::string> lines = LinesOf(result.out);
    ASSERT_EQ(lines.size(), 2u) << result.out;
    EXPECT_EQ(lines[0], std::string("kirilon-convert ") + KIRILON_PROJECT_VERSION);
    // The level the kernels run at: one of the levels, or none without x86 kernels.
    EXPECT_TRUE(lines[1] == "kernels: sse2" || lines[1] == "kernels: ssse3" || lines[1] == "kernels: avx2" ||
                lines[1] == "kernels: avx512-vbmi2" || lines[1] == "kernels: none")
        << lines[1];
}

// A manual page and the --help it follows: the English page and the C
// locale's help, the Russian page and the help under LANGUAGE=ru.
struct ManPageCase {
    const char *name;
    const char *page;
    std::vector<std::pair<std::string, std::string>> environment;
};

class ManPage : public testing::TestWithParam<ManPageCase> {};

// Every option of --help is in the manual page with the same words, and the
// page has no option that --help lacks.
TEST_P(ManPage, MatchesTheHelp)
{
    const std::string help = RunConverter({"--help"}, {.environment = GetParam().environment}).out;
    const std::string page = ManPageText(GetParam().page);
    const std::vector<HelpOption> options = OptionsOf(help);
    EXPECT_EQ(options.size(), 17u) << help;
    for (const HelpOption &option : options) {
        EXPECT_NE(page.find("\n" + option.names), std::string::npos) << option.names;
        EXPECT_FALSE(option.description.empty()) << option.names;
        EXPECT_NE(page.find(option.description), std::string::npos) << option.description;
    }
    for (const std::string &line : LinesOf(page)) {
        const bool namesOption = line.starts_with("--") || line.substr(2).starts_with(", --");
        if (!line.starts_with("-") || !namesOption)
            continue;
        const auto start = line.find("--");
        const std::string longName = line.substr(start, line.find(' ', start) - start);
        EXPECT_NE(help.find(longName), std::string::npos) << longName;
    }
    // The description says the same.
    EXPECT_NE(page.find(help.substr(0, help.find(". "))), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ManPage,
    testing::Values(ManPageCase{"English", KIRILON_MAN_PAGE, {{"LC_ALL", "C"}}},
                    ManPageCase{"Russian", KIRILON_RUSSIAN_MAN_PAGE, {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "ru"}}}),
    [](const testing::TestParamInfo<ManPageCase> &info) { return info.param.name; });

// The exit statuses the English help names are the page's.
TEST(Help, NamesTheExitStatuses)
{
    const std::string help = RunConverter({"--help"}).out;
    const std::string page = ManPageText(KIRILON_MAN_PAGE);
    for (const char *status : {"0 when every file was converted", "1 when any failed", "2 for a usage error"})
        EXPECT_NE(help.find(status), std::string::npos) << status;
    for (const char *status : {".B 0\nevery file was converted", ".B 1\nany file failed", ".B 2\na usage error"})
        EXPECT_NE(page.find(status), std::string::npos) << status;
}

} // namespace
} // namespace kirilon::test
