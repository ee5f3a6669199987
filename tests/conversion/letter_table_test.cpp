#include "conversion/letter_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace kirilon {
namespace {

// The table once more, written as its runs of values: an independent account
// of what each byte must become.
struct LetterRunOf866 {
    // Both ends belong to the run; a single letter has them equal.
    std::uint8_t dosFirst;
    std::uint8_t dosLast;
    std::uint8_t winFirst;
};

// The order is alphabetical, not by byte value, because the list test counts positions along it.
// The runs hold 66 letters, 33 of each case.
constexpr LetterRunOf866 LetterRunsOf866[] = {
    {0x80, 0x85, 0xC0}, // А to Е
    {0xF0, 0xF0, 0xA8}, // Ё
    {0x86, 0x9F, 0xC6}, // Ж to Я
    {0xA0, 0xA5, 0xE0}, // а to е
    {0xF1, 0xF1, 0xB8}, // ё
    {0xA6, 0xAF, 0xE6}, // ж to п
    {0xE0, 0xEF, 0xF0}, // р to я
};

// The symbols both code pages have, 866 byte and 1251 byte: №, °, ·, ¤,
// Є є Ї ї Ў ў and the no-break space.
constexpr std::pair<int, int> SymbolsOf866[] = {
    {0xFC, 0xB9}, {0xF8, 0xB0}, {0xFA, 0xB7}, {0xFD, 0xA4}, {0xF2, 0xAA}, {0xF3, 0xBA},
    {0xF4, 0xAF}, {0xF5, 0xBF}, {0xF6, 0xA1}, {0xF7, 0xA2}, {0xFF, 0xA0},
};

int ExpectedLetter(int value)
{
    for (const auto &run : LetterRunsOf866)
        if (value >= run.dosFirst && value <= run.dosLast)
            return run.winFirst + (value - run.dosFirst);
    return value;
}

int ExpectedConversion(int value)
{
    for (const auto &[dos, win] : SymbolsOf866)
        if (value == dos)
            return win;
    return ExpectedLetter(value);
}

TEST(ConvertLetter, GivesTheTablesPartnerForEveryByteValue)
{
    for (int value = 0; value < 256; ++value)
        EXPECT_EQ(ConvertLetter(static_cast<std::uint8_t>(value)), ExpectedConversion(value))
            << "for byte 0x" << std::hex << value;
}

TEST(ConvertLetter, TheTablesListTheLettersInAlphabeticalOrder)
{
    std::size_t position = 0;
    for (const auto &run : LetterRunsOf866) {
        for (int value = run.dosFirst; value <= run.dosLast; ++value, ++position) {
            ASSERT_LT(position, DosLetters.size());
            EXPECT_EQ(DosLetters[position], value) << "at position " << position + 1;
            EXPECT_EQ(WinLetters[position], ExpectedLetter(value)) << "at position " << position + 1;
        }
    }
    EXPECT_EQ(position, DosLetters.size());
}

TEST(ConvertLetter, TheDerivedMapAgreesWithTheScan)
{
    for (int value = 0; value < 256; ++value)
        EXPECT_EQ(LetterMap[value], ConvertLetter(static_cast<std::uint8_t>(value)))
            << "for byte 0x" << std::hex << value;
}

struct LetterCase {
    const char *name;
    std::uint8_t value;
    std::uint8_t expected;
};

class ConvertLetterEdge : public testing::TestWithParam<LetterCase> {};

TEST_P(ConvertLetterEdge, Converts)
{
    EXPECT_EQ(ConvertLetter(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertLetterEdge,
    testing::Values(LetterCase{"CapitalA", 0x80, 0xC0}, LetterCase{"CapitalYo", 0xF0, 0xA8},
                    LetterCase{"SmallYo", 0xF1, 0xB8}, LetterCase{"SmallYa", 0xEF, 0xFF},
                    // Looked up once: р becomes 0xF0 although 0xF0 is Ё in 866.
                    LetterCase{"SmallErIsNotLookedUpTwice", 0xE0, 0xF0},
                    LetterCase{"NullByte", 0x00, 0x00}, LetterCase{"Space", 0x20, 0x20},
                    LetterCase{"CarriageReturn", 0x0D, 0x0D}, LetterCase{"LatinA", 0x41, 0x41},
                    LetterCase{"Delete", 0x7F, 0x7F}, LetterCase{"LightShade", 0xB0, 0xB0},
                    LetterCase{"BoxDrawingLast", 0xDF, 0xDF}, LetterCase{"UkrainianYe", 0xF2, 0xAA},
                    LetterCase{"NumeroSign", 0xFC, 0xB9}, LetterCase{"Degree", 0xF8, 0xB0},
                    LetterCase{"NoBreakSpace", 0xFF, 0xA0},
                    // The signs 1251 lacks keep their bytes, as box drawing does.
                    LetterCase{"BulletOperator", 0xF9, 0xF9}, LetterCase{"SquareRoot", 0xFB, 0xFB},
                    LetterCase{"BlackSquare", 0xFE, 0xFE}),
    [](const auto &info) { return std::string(info.param.name); });

// Usable wherever a constant is needed.
static_assert(ConvertLetter(0x80) == 0xC0);
static_assert(LetterMap[0xF1] == 0xB8);

} // namespace
} // namespace kirilon
