#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace kirilon::test {
namespace {

// LANGUAGE chooses the catalogue under any locale but plain C, as gettext
// reads it; C.UTF-8 is there on every glibc system, so no Russian locale
// need be generated for these runs.
const std::vector<std::pair<std::string, std::string>> Russian = {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "ru"}};
// The C locale ignores LANGUAGE: today's English.
const std::vector<std::pair<std::string, std::string>> PlainC = {{"LC_ALL", "C"}, {"LANGUAGE", "ru"}};
// A language without a catalogue falls back to English too.
const std::vector<std::pair<std::string, std::string>> German = {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "de"}};

// "Итого по складу" in code page 866, and in 1251 (a file converted already).
const std::string DosText = "\x88\xE2\xAE\xA3\xAE \xAF\xAE \xE1\xAA\xAB\xA0\xA4\xE3 1234\r\n"
                            "\x8F\xA5\xE2\xE0\xAE\xA2\xA0 \xA8 \x88\xA2\xA0\xAD\xAE\xA2\r\n";
const std::string WindowsText = "\xC8\xF2\xEE\xE3\xEE \xEF\xEE \xF1\xEA\xEB\xE0\xE4\xF3 1234\r\n"
                                "\xCF\xE5\xF2\xF0\xEE\xE2\xE0 \xE8 \xC8\xE2\xE0\xED\xEE\xE2\r\n";

struct LanguageCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string standardInput;
    std::vector<std::string> russianLines;   // each is a whole line of stdout or stderr under ru; none:
                                             // the run's output is the same in every language
    std::vector<std::string> stableLines;    // the same in every language
};

class Languages : public testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override
    {
        WriteFile(folder_ / "DOS.PRN", BytesOf(DosText));
        WriteFile(folder_ / "OLD.PRN", BytesOf(WindowsText));
    }

    CommandResult Run(const std::vector<std::pair<std::string, std::string>> &environment)
    {
        return RunConverter(GetParam().arguments,
                            {.standardInput = GetParam().standardInput, .environment = environment,
                             .folder = folder_.Path()});
    }

    TemporaryFolder folder_;
};

bool HasLine(const CommandResult &result, const std::string &line)
{
    for (const std::string &text : {result.out, result.err})
        for (const std::string &each : LinesOf(text))
            if (each == line)
                return true;
    return false;
}

// Under ru the person's lines are Russian, the lines programs read are not,
// and the exit status is the same; under C and an unknown language every
// byte is today's English.
TEST_P(Languages, RussianWordsStableLinesEnglishElsewhere)
{
    const CommandResult english = RunConverter(GetParam().arguments,
                                               {.standardInput = GetParam().standardInput,
                                                .environment = {{"LC_ALL", "C"}, {"LANGUAGE", ""}},
                                                .folder = folder_.Path()});
    // Each run starts from the same files: the converted copy is removed.
    std::filesystem::remove(NativePath(folder_ / "DOS_c.PRN"));
    const CommandResult russian = Run(Russian);
    for (const auto &other : {PlainC, German}) {
        std::filesystem::remove(NativePath(folder_ / "DOS_c.PRN"));
        const CommandResult same = Run(other);
        EXPECT_EQ(same.out, english.out);
        EXPECT_EQ(same.err, english.err);
        EXPECT_EQ(same.exitStatus, english.exitStatus);
    }
    EXPECT_EQ(russian.exitStatus, english.exitStatus);
    // A run with no Russian line to show prints every byte as in English.
    if (GetParam().russianLines.empty()) {
        EXPECT_EQ(russian.out, english.out);
        EXPECT_EQ(russian.err, english.err);
    } else {
        EXPECT_NE(russian.out + russian.err, english.out + english.err);
    }
    for (const std::string &line : GetParam().russianLines)
        EXPECT_TRUE(HasLine(russian, line)) << line << "\n---\n" << russian.out << russian.err;
    for (const std::string &line : GetParam().stableLines) {
        EXPECT_TRUE(HasLine(english, line)) << line << "\n---\n" << english.out << english.err;
        EXPECT_TRUE(HasLine(russian, line)) << line << "\n---\n" << russian.out << russian.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Languages,
    testing::Values(
        LanguageCase{"Converted", {"DOS.PRN"}, "",
                     {"сконвертировано: 1, с ошибкой: 0, пропущено: 0"},
                     {"DOS.PRN -> DOS_c.PRN"}},
        LanguageCase{"NotIn866", {"DOS.PRN", "OLD.PRN"}, "",
                     {"OLD.PRN: не сконвертирован: похоже на кодовую страницу 1251, а не на 866 (--force сконвертирует)",
                      "сконвертировано: 1, с ошибкой: 0, пропущено: 0, не в кодовой странице 866: 1"},
                     {"DOS.PRN -> DOS_c.PRN"}},
        LanguageCase{"Failure", {"DOS.PRN", "NONE.PRN"}, "",
                     {"NONE.PRN: Файл не найден.", "сконвертировано: 1, с ошибкой: 1, пропущено: 0"},
                     {"DOS.PRN -> DOS_c.PRN"}},
        LanguageCase{"Check", {"--check", "DOS.PRN", "OLD.PRN"}, "",
                     {},
                     {"DOS.PRN: code page 866", "OLD.PRN: code page 1251"}},
        LanguageCase{"CheckInput", {"--check", "-"}, WindowsText,
                     {},
                     {"standard input: code page 1251"}},
        LanguageCase{"FilterRefused", {"-"}, WindowsText,
                     {"стандартный ввод: не сконвертирован: похоже на кодовую страницу 1251, а не на 866 "
                      "(--force сконвертирует)"},
                     {}},
        LanguageCase{"UnknownOption", {"--bogus", "DOS.PRN"}, "",
                     {"kirilon-convert: неизвестный параметр: --bogus",
                      "Использование: kirilon-convert [ПАРАМЕТРЫ] ПУТЬ...",
                      "Подробная справка: 'kirilon-convert --help'."},
                     {}},
        LanguageCase{"NoPath", {}, "",
                     {"kirilon-convert: не указан ПУТЬ"},
                     {}},
        LanguageCase{"JobsOutOfRange", {"-j", "0", "DOS.PRN"}, "",
                     {"kirilon-convert: --jobs: значение 0 вне диапазона от 1 до 256"},
                     {}},
        LanguageCase{"FolderWithoutR", {"."}, "",
                     {"kirilon-convert: . — папка; файлы в ней конвертирует -r"},
                     {}},
        LanguageCase{"Help", {"--help"}, "",
                     {"Использование: kirilon-convert [ПАРАМЕТРЫ] ПУТЬ...",
                      "  -q,--quiet                  Выводить только ошибки"},
                     {}}),
    [](const testing::TestParamInfo<LanguageCase> &info) { return info.param.name; });

// The version line is read by scripts: no words to translate.
TEST(Languages, VersionIsTheSame)
{
    EXPECT_EQ(RunConverter({"--version"}, {.environment = Russian}).out, RunConverter({"--version"}).out);
}

} // namespace
} // namespace kirilon::test
