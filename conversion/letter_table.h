#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kirilon {

// The 66 Cyrillic letters, position by position: code page 866 in DosLetters,
// code page 1251 in WinLetters. Capitals first, Ё after Е and ё after е.
// These two tables are the only place the conversion is written down.
inline constexpr std::array<std::uint8_t, 66> DosLetters = {
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0xF0, 0x86, 0x87, 0x88, 0x89,
    0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94,
    0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xF1, 0xA6, 0xA7, 0xA8, 0xA9,
    0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4,
    0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
};

inline constexpr std::array<std::uint8_t, 66> WinLetters = {
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xA8, 0xC6, 0xC7, 0xC8, 0xC9,
    0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4,
    0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xB8, 0xE6, 0xE7, 0xE8, 0xE9,
    0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4,
    0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

// The letter's code page 1251 value, or the value itself when it is no letter.
// The result is never looked up again: 0xE0 gives 0xF0, not Ё's partner.
constexpr std::uint8_t ConvertLetter(std::uint8_t value) noexcept
{
    for (std::size_t position = 0; position < DosLetters.size(); ++position) {
        if (DosLetters[position] == value)
            return WinLetters[position];
    }
    return value;
}

// ConvertLetter for every byte value, worked out by the compiler from the
// tables above; the conversion run looks bytes up here.
inline constexpr std::array<std::uint8_t, 256> LetterMap = [] {
    std::array<std::uint8_t, 256> map{};
    for (std::size_t value = 0; value < map.size(); ++value)
        map[value] = ConvertLetter(static_cast<std::uint8_t>(value));
    return map;
}();

namespace letter_table_checks {

constexpr bool HoldsEachValueOnce(const std::array<std::uint8_t, 66> &letters)
{
    for (std::size_t i = 0; i < letters.size(); ++i)
        for (std::size_t j = i + 1; j < letters.size(); ++j)
            if (letters[i] == letters[j])
                return false;
    return true;
}

constexpr bool AllAtOrAbove0x80(const std::array<std::uint8_t, 66> &letters)
{
    for (const std::uint8_t letter : letters)
        if (letter < 0x80)
            return false;
    return true;
}

} // namespace letter_table_checks

static_assert(letter_table_checks::HoldsEachValueOnce(DosLetters));
static_assert(letter_table_checks::HoldsEachValueOnce(WinLetters));
// The space rule relies on no letter turning into a space or out of one.
static_assert(letter_table_checks::AllAtOrAbove0x80(DosLetters));
static_assert(letter_table_checks::AllAtOrAbove0x80(WinLetters));

} // namespace kirilon
