#include "codepages/cp1251.h"
#include "codepages/cp866.h"
#include "codepages/ibm855.h"
#include "codepages/iso_8859_5.h"
#include "codepages/koi8_r.h"
#include "codepages/mac_cyrillic.h"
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

// Words of letters drawn at random: Russian in no code page, so not
// Cyrillic text.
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

// Text whose characters are all below U+0100, byte for byte: ISO-8859-1.
Bytes Latin1(const std::string &utf8)
{
    Bytes bytes;
    for (const char32_t character : DecodeUtf8(utf8))
        bytes.push_back(static_cast<std::uint8_t>(character));
    return bytes;
}

Bytes Repeated(const Bytes &bytes, int times)
{
    Bytes repeated;
    for (int time = 0; time < times; ++time)
        repeated.insert(repeated.end(), bytes.begin(), bytes.end());
    return repeated;
}

Bytes Utf16LittleEnd(const std::string &utf8)
{
    Bytes bytes;
    for (const char32_t character : DecodeUtf8(utf8)) {
        bytes.push_back(static_cast<std::uint8_t>(character));
        bytes.push_back(static_cast<std::uint8_t>(character >> 8));
    }
    return bytes;
}

Bytes Utf32BigEndWithMark(const std::string &utf8)
{
    Bytes bytes {0x00, 0x00, 0xFE, 0xFF};
    for (const char32_t character : DecodeUtf8(utf8))
        for (const int shift : {24, 16, 8, 0})
            bytes.push_back(static_cast<std::uint8_t>(character >> shift));
    return bytes;
}

// A ledger of numbers under one heading: letters in its title only.
const std::string FewLettersReport =
    "╔══════════════════════════════╗\r\n"
    "║ Склад 12                     ║\r\n"
    "╟──────┬────────┬──────────────╢\r\n"
    "║ 1001 │   12.5 │      1234.00 ║\r\n"
    "║ 1002 │    7.0 │       560.50 ║\r\n"
    "║ 1003 │   31.0 │     10020.75 ║\r\n"
    "╚══════╧════════╧══════════════╝\r\n";

// A frame of many rows and columns with digits in it and no letter at all.
Bytes LongFrameOnly()
{
    Bytes frame = Dos("╔═══╤═══╤═══╗\r\n");
    for (int row = 0; row < 40; ++row) {
        const Bytes line = Dos("║ " + std::to_string(row % 10) + " │ 7 │ 0 ║\r\n╟───┼───┼───╢\r\n");
        frame.insert(frame.end(), line.begin(), line.end());
    }
    const Bytes last = Dos("╚═══╧═══╧═══╝\r\n");
    frame.insert(frame.end(), last.begin(), last.end());
    return frame;
}

// The report as a DOS program printed it to a file for a dot-matrix printer:
// reset, ESC x with a NUL parameter, line spacing, the title in bold and
// double width, a condensed line, overstrike, form feed and end-of-file mark.
Bytes PrintedReport()
{
    Bytes file {0x1B, '@', 0x1B, 'x', 0x00, 0x1B, '3', 0x18, 0x1B, 'C', 0x00, 0x0C, 0x1B, 'E', 0x0E};
    const auto append = [&](const Bytes &more) { file.insert(file.end(), more.begin(), more.end()); };
    append(Dos("ВЕДОМОСТЬ ЗА МАРТ"));
    append({0x14, 0x1B, 'F', '\r', '\n', 0x0F});
    append(Dos(Report));
    append({0x12, 0x1B, '-', 0x01});
    append(Dos("Итого"));
    append({0x08});
    append(Dos("о: 1794.50"));
    append({0x1B, '-', 0x00, '\r', '\n', 0x0C, 0x1A});
    return file;
}

const std::string Ukrainian = "Євген Їжак, Ўладзiмiр: склад у Києвi, вул. Ї. Франка 5\r\n"
                              "Прийом товару: Євгенiя Ївченко, Ўсевалад Петров\r\n";

Bytes CutShort()
{
    const Bytes report = Dos(Report);
    return {report.begin(), report.begin() + static_cast<std::ptrdiff_t>(report.size() * 2 / 3)};
}

const std::string Capitals = "Ёлка ВАСИЛИЙ Петрович написал: «Вечером Яков и Юля пришли домой».\n";

const std::string French = "L'été dernier, nous sommes allés à la mer où il faisait très chaud; ça m'a plu "
                           "énormément. Le château près de la forêt était fermé, hélas, même le dîner.\n";

// "このプログラムは、ファイルの文字コードを変換します。" and more in Shift-JIS.
const std::string ShiftJisText(
    "\x82\xb1\x82\xcc\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xcd\x81\x41\x83\x74\x83\x40\x83\x43\x83\x8b"
    "\x82\xcc\x95\xb6\x8e\x9a\x83\x52\x81\x5b\x83\x68\x82\xf0\x95\xcf\x8a\xb7\x82\xb5\x82\xdc\x82\xb7\x81\x42\x0a"
    "\x8e\x67\x82\xa2\x95\xfb\x82\xf0\x95\x5c\x8e\xa6\x82\xb5\x82\xc4\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7"
    "\x81\x42\x90\xdd\x92\xe8\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x82\xdc"
    "\x82\xb7\x81\x42\x0a");
const Bytes ShiftJis(ShiftJisText.begin(), ShiftJisText.end());

// The first bytes of a program and of a picture, as far as a file of 300 bytes goes.
Bytes ElfHeader()
{
    const Bytes magic {0x7F, 'E', 'L', 'F', 0x02, 0x01, 0x01};
    Bytes header(300, 0x00);
    std::copy(magic.begin(), magic.end(), header.begin());
    return header;
}

Bytes PngHeader()
{
    const Bytes magic {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0x00, 0x00, 0x00, 0x0D, 'I', 'H', 'D', 'R'};
    Bytes header(300, 0x00);
    std::copy(magic.begin(), magic.end(), header.begin());
    std::uint8_t byte = 0;
    for (std::size_t at = magic.size(); at < header.size(); ++at, byte = static_cast<std::uint8_t>(byte * 7 + 13))
        header[at] = byte;
    return header;
}

// Bytes drawn at random, with no magic number: binary by its control bytes.
Bytes RandomBytes()
{
    Bytes bytes;
    std::uint32_t seed = 7;
    for (int index = 0; index < 4096; ++index) {
        seed = seed * 1103515245 + 12345;
        bytes.push_back(static_cast<std::uint8_t>(seed >> 16));
    }
    bytes[0] = 'x';
    return bytes;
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
        VerdictCase{"LettersOfNoLanguage", LettersOfNoLanguage(), CodePageVerdict::NotCyrillic},
        VerdictCase{"WindowsProse", Encoded(Prose, Cp1251Characters), CodePageVerdict::Cp1251},
        VerdictCase{"Koi8RProse", Encoded(Prose, Koi8RCharacters), CodePageVerdict::Koi8R},
        VerdictCase{"Utf8Prose", Utf8(Prose), CodePageVerdict::Utf8},
        // Capitals in 1251 are 866's box drawing bytes: a heading in capitals
        // must not turn a DOS report's verdict, nor a run of one letter.
        VerdictCase{"WindowsCapitals", Encoded("ООО «ВЕКТОР» СЧЕТ НА ОПЛАТУ ТОВАРОВ\r\n" + Prose, Cp1251Characters),
                    CodePageVerdict::Cp1251},
        // What DOS reports hold stays 866.
        VerdictCase{"FewLettersReport", Dos(FewLettersReport), CodePageVerdict::Cp866},
        VerdictCase{"LongFrameOnly", LongFrameOnly(), CodePageVerdict::Cp866},
        VerdictCase{"PrinterCodesWithNulParameters", PrintedReport(), CodePageVerdict::Cp866},
        VerdictCase{"UkrainianAndBelarusianLetters", Dos(Ukrainian), CodePageVerdict::Cp866},
        VerdictCase{"CutShort", CutShort(), CodePageVerdict::Cp866},
        // The other Cyrillic code pages.
        VerdictCase{"Iso8859_5Prose", Encoded(Prose, Iso8859_5Characters), CodePageVerdict::Iso8859_5},
        VerdictCase{"MacCyrillicProse", Encoded(Capitals + Prose, MacCyrillicCharacters), CodePageVerdict::MacCyrillic},
        VerdictCase{"Ibm855Prose", Encoded(Prose, Ibm855Characters), CodePageVerdict::Ibm855},
        // Text, but in no Cyrillic code page.
        VerdictCase{"Latin1French", Latin1(French), CodePageVerdict::NotCyrillic},
        VerdictCase{"ShiftJis", ShiftJis, CodePageVerdict::NotCyrillic},
        // Capitals in the bytes of 866's box drawing, inside Latin words.
        VerdictCase{"Latin1Capitals", Latin1("ÜBER GRÖSSE, ÄRZTE UND MÜNCHEN: ÖFFNUNGSZEITEN FÜR ÄMTER\n"),
                    CodePageVerdict::NotCyrillic},
        // Text in UTF-16 or UTF-32, by its zero bytes or its byte-order mark.
        VerdictCase{"Utf16LittleEndWithoutMark", Utf16LittleEnd(Prose), CodePageVerdict::Utf16},
        VerdictCase{"Utf16LatinWithoutMark", Utf16LittleEnd(French), CodePageVerdict::Utf16},
        VerdictCase{"Utf32BigEndWithMark", Utf32BigEndWithMark(Prose), CodePageVerdict::Utf32},
        // Files no one reads as text.
        VerdictCase{"ElfHeader", ElfHeader(), CodePageVerdict::Binary},
        VerdictCase{"PngHeader", PngHeader(), CodePageVerdict::Binary},
        VerdictCase{"RandomBytes", RandomBytes(), CodePageVerdict::Binary}),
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

// A sample taken in pieces, cut anywhere (inside a box-drawing run, a UTF-8
// character, a magic number, a printer command, a pair of UTF-16 bytes), is
// judged as it is whole.
TEST(Verdict, PiecesAreJudgedAsTheWhole)
{
    for (const Bytes &sample : {Dos(Report), Converted(Dos(Report)), Utf8(Report + Prose), PrintedReport(), PngHeader(),
                                Utf16LittleEnd(Prose), Latin1(French)}) {
        for (std::size_t cut = 0; cut <= sample.size(); ++cut) {
            CodePageJudge judge;
            judge.Take({sample.data(), cut});
            judge.Take({sample.data() + cut, sample.size() - cut});
            EXPECT_EQ(judge.Verdict(), JudgeCodePage(sample)) << "cut at " << cut;
        }
    }
}

// A DOS report's printer codes are no binary file, as long as they go;
// control bytes beyond them, one in every hundred, are.
TEST(Verdict, ControlBytesBeyondPrinterCodesMakeABinaryFile)
{
    const Bytes printed = Repeated(PrintedReport(), 20);
    EXPECT_EQ(JudgeCodePage(printed), CodePageVerdict::Cp866);
    Bytes damaged = printed;
    for (std::size_t at = 50; at < damaged.size(); at += 100)
        damaged[at] = 0x00;
    EXPECT_EQ(JudgeCodePage(damaged), CodePageVerdict::Binary);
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
