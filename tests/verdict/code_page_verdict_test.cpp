#include "codepages/cp1251.h"
#include "codepages/cp866.h"
#include "codepages/koi8_r.h"
#include "verdict/code_page_judge.h"
#include "verdict/code_page_verdict.h"
#include "conversion/letter_table.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kirilon {
namespace {

using Bytes = std::vector<std::uint8_t>;

// UTF-8 text in a code page; every character of the tests is in all three.
Bytes Encoded(const std::string &utf8, const HighHalf &characters)
{
    Bytes bytes;
    for (const char32_t character : DecodeUtf8(utf8)) {
        if (character < 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(character));
            continue;
        }
        const auto found = std::find(characters.begin(), characters.end(), character);
        EXPECT_NE(found, characters.end()) << "U+" << std::hex << static_cast<unsigned>(character);
        bytes.push_back(static_cast<std::uint8_t>(0x80 + (found - characters.begin())));
    }
    return bytes;
}

Bytes Utf8(const std::string &text) { return {text.begin(), text.end()}; }
Bytes Dos(const std::string &text) { return Encoded(text, Cp866Characters); }

Bytes Converted(Bytes bytes)
{
    for (std::uint8_t &byte : bytes)
        byte = LetterMap[byte];
    return bytes;
}

const std::string Prose = "Вечером мы долго сидели у окна и говорили о том, что весной поедем к морю.\n";
const std::string Report =
    "╔══════════════════════════════════════╗\r\n"
    "║ ВЕДОМОСТЬ ЗА МАРТ                    ║\r\n"
    "╟───────────────┬──────────────────────╢\r\n"
    "║ Иванов И.И.   │ склад        1234.00 ║\r\n"
    "║ Петрова А.С.  │ бухгалтерия   560.50 ║\r\n"
    "╚══════════════════════════════════════╝\r\n";
const std::string BoxOnly =
    "╔════════╤════════╗\r\n"
    "║ 12     │ 34     ║\r\n"
    "╚════════╧════════╝\r\n";

struct VerdictCase {
    const char *name;
    Bytes sample;
    CodePageVerdict expected;
};

class Verdict : public testing::TestWithParam<VerdictCase> {};

TEST_P(Verdict, JudgesTheSample)
{
    EXPECT_EQ(JudgeCodePage(GetParam().sample), GetParam().expected);
}

// Words of letters drawn at random: no language in any code page, so no
// reading is clearly better than 866's and the file is converted.
Bytes LettersOfNoLanguage()
{
    Bytes sample;
    std::uint32_t seed = 1;
    for (int word = 0; word < 400; ++word) {
        for (int letter = 0; letter < 2 + word % 9; ++letter) {
            seed = seed * 1103515245 + 12345;
            sample.push_back(DosLetters[(seed >> 16) % DosLetters.size()]);
        }
        sample.push_back(word % 12 == 11 ? '\n' : ' ');
    }
    return sample;
}

Bytes CutInsideACharacter()
{
    Bytes sample = Utf8(Prose);
    const Bytes word = Utf8("Ж");
    sample.push_back(word.front());   // the first of its two bytes only
    return sample;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Verdict,
    testing::Values(
        VerdictCase{"ShortDosReport", Dos(Report), CodePageVerdict::Cp866},
        // Box drawing and digits alone are the DOS code page's, not letters.
        VerdictCase{"BoxOnly", Dos(BoxOnly), CodePageVerdict::Cp866},
        // Our own output: the letters in 1251, the box drawing still 866's.
        VerdictCase{"OurConvertedReport", Converted(Dos(Report)), CodePageVerdict::Cp1251},
        VerdictCase{"Utf8WithOneCyrillicWord", Utf8("Invoice for the month of May: Итого\n"), CodePageVerdict::Utf8},
        VerdictCase{"Utf8CutInsideACharacter", CutInsideACharacter(), CodePageVerdict::Utf8},
        VerdictCase{"AsciiOnly", Utf8("TOTAL     1234.00\r\nNAME      SMITH\r\n"), CodePageVerdict::NoCyrillic},
        VerdictCase{"Empty", Bytes{}, CodePageVerdict::NoCyrillic},
        // Three letters cannot tell the code pages apart.
        VerdictCase{"TooFewLetters", Dos("Page 1 of 3, код\r\n"), CodePageVerdict::NoCyrillic},
        VerdictCase{"DosProse", Dos(Prose), CodePageVerdict::Cp866},
        VerdictCase{"LettersOfNoLanguage", LettersOfNoLanguage(), CodePageVerdict::Cp866},
        VerdictCase{"WindowsProse", Encoded(Prose, Cp1251Characters), CodePageVerdict::Cp1251},
        VerdictCase{"Koi8RProse", Encoded(Prose, Koi8RCharacters), CodePageVerdict::Koi8R},
        VerdictCase{"Utf8Prose", Utf8(Prose), CodePageVerdict::Utf8},
        // Capitals in 1251 are 866's box drawing bytes: a heading in capitals
        // must not turn a DOS report's verdict, nor a run of one letter.
        VerdictCase{"WindowsCapitals", Encoded("ООО «ВЕКТОР» СЧЕТ НА ОПЛАТУ ТОВАРОВ\r\n" + Prose, Cp1251Characters),
                    CodePageVerdict::Cp1251}),
    [](const testing::TestParamInfo<VerdictCase> &info) { return std::string(info.param.name); });

// Only the first 64 KiB count: text in another code page after them is not seen.
TEST(Verdict, LooksAtTheFirst64KiBOnly)
{
    Bytes sample(VerdictSampleSize, ' ');
    const Bytes windows = Encoded(Prose, Cp1251Characters);
    sample.insert(sample.end(), windows.begin(), windows.end());
    EXPECT_EQ(JudgeCodePage(sample), CodePageVerdict::NoCyrillic);
    EXPECT_EQ(JudgeCodePage({sample.data() + 100, sample.size() - 100}), CodePageVerdict::Cp1251);
}

// A DOS file with a stray UTF-8-like pair is still judged by its letters.
TEST(Verdict, OneValidUtf8PairInDosTextIsNotUtf8)
{
    Bytes sample = Dos(Prose);
    const Bytes pair = Utf8("Ж");
    sample.insert(sample.begin(), pair.begin(), pair.end());
    EXPECT_EQ(JudgeCodePage(sample), CodePageVerdict::Cp866);
}

// Long DOS reports stay DOS reports, and their twins 1251, however much box drawing they hold.
TEST(Verdict, ReportsOfEveryLengthKeepTheirVerdict)
{
    Bytes report;
    for (int copies = 1; copies <= 400; ++copies) {
        const Bytes more = Dos(Report);
        report.insert(report.end(), more.begin(), more.end());
        if (copies % 37 == 1) {
            EXPECT_EQ(JudgeCodePage(report), CodePageVerdict::Cp866) << copies;
            EXPECT_EQ(JudgeCodePage(Converted(report)), CodePageVerdict::Cp1251) << copies;
        }
    }
}

// A sample taken in pieces, cut anywhere (inside a box-drawing run, inside
// a UTF-8 character), is judged as it is whole.
TEST(Verdict, PiecesAreJudgedAsTheWhole)
{
    for (const Bytes &sample : {Dos(Report), Converted(Dos(Report)), Utf8(Report + Prose)}) {
        for (std::size_t cut = 0; cut <= sample.size(); ++cut) {
            CodePageJudge judge;
            judge.Take({sample.data(), cut});
            judge.Take({sample.data() + cut, sample.size() - cut});
            EXPECT_EQ(judge.Verdict(), JudgeCodePage(sample)) << "cut at " << cut;
        }
    }
}

TEST(Verdict, NamesAreTheMessagesWords)
{
    EXPECT_EQ(VerdictName(CodePageVerdict::Cp866), "code page 866");
    EXPECT_EQ(VerdictName(CodePageVerdict::Cp1251), "code page 1251");
    EXPECT_EQ(VerdictName(CodePageVerdict::Koi8R), "KOI8-R");
    EXPECT_EQ(VerdictName(CodePageVerdict::Utf8), "UTF-8");
    EXPECT_EQ(VerdictName(CodePageVerdict::NoCyrillic), "no Cyrillic to go by");
    EXPECT_FALSE(IsAgainst866(CodePageVerdict::Cp866));
    EXPECT_FALSE(IsAgainst866(CodePageVerdict::NoCyrillic));
    EXPECT_TRUE(IsAgainst866(CodePageVerdict::Cp1251));
    EXPECT_TRUE(IsAgainst866(CodePageVerdict::Koi8R));
    EXPECT_TRUE(IsAgainst866(CodePageVerdict::Utf8));
}

} // namespace
} // namespace kirilon
