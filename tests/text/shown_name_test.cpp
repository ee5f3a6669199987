/*
 * Checks how a file name's raw bytes become readable text: valid UTF-8 is kept, and other names
 * are read whole as code page 866.
 */
#include "text/shown_name.h"

#include <gtest/gtest.h>

namespace kirilon {
namespace {

struct ShownNameCase {
    const char *name;
    std::string raw;
    std::string shown;
};

class ShownNameOf : public testing::TestWithParam<ShownNameCase> {};

TEST_P(ShownNameOf, IsUtf8AsItIsOtherwiseCodePage866)
{
    EXPECT_EQ(ShownName(GetParam().raw), GetParam().shown);
}

// One bad sequence decides for the whole name. Overlong forms, surrogates and a cut-off last
// character count as bad, so C0 AF turns into two DOS characters instead of a slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownNameOf,
    testing::Values(
        ShownNameCase{"Ascii", "REPORT.PRN", "REPORT.PRN"},
        ShownNameCase{"Utf8Cyrillic", "Отчет.prn", "Отчет.prn"},
        ShownNameCase{"Dos866Capitals", "\x8E\x92\x97\x85\x92.PRN", "ОТЧЕТ.PRN"},
        ShownNameCase{"Dos866SmallAndYo", "\xAE\xE2\xE7\xF1\xE2", "отчёт"},
        ShownNameCase{"Dos866BoxAndSigns", "\xB0\xC9\xDB\xF8\xFC\xFF", "░╔█°№\u00A0"},
        // D0 9E alone would be "О" in UTF-8; the stray 8E makes the whole name DOS.
        ShownNameCase{"MixedIsReadAsDos", "\xD0\x9E\x8E", "╨ЮО"},
        ShownNameCase{"OverlongUtf8IsNotUtf8", "\xC0\xAF", "└п"},
        ShownNameCase{"SurrogateIsNotUtf8", "\xED\xA0\x80", "эаА"},
        ShownNameCase{"TruncatedUtf8IsNotUtf8", "a\xD0", "a╨"},
        ShownNameCase{"Empty", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ShownName, EveryHighByteGivesOneCharacter)
{
    // A lone high byte is not valid UTF-8, so each goes through code page 866. Its characters take
    // two bytes in UTF-8, like "О" for 8E, or three, like "░" for B0.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string shown = ShownName(std::string(1, static_cast<char>(byte)));
        EXPECT_GE(shown.size(), 2u) << byte;
        EXPECT_LE(shown.size(), 3u) << byte;
    }
}

} // namespace
} // namespace kirilon
