#pragma once

#include "codepages/cp1251.h"
#include "codepages/cp866.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kirilon {

// The 66 Cyrillic letters in the table's order: the capitals А to Я with Ё
// after Е, then the small letters in the same order.
inline constexpr std::array<char32_t, 66> CyrillicLetters = [] {
    std::array<char32_t, 66> letters {};
    std::size_t position = 0;
    for (const char32_t first : {U'А', U'а'}) {
        for (char32_t letter = first; letter < first + 32; ++letter) {
            letters[position++] = letter;
            if (letter == first + 5)   // Е, е
                letters[position++] = first == U'А' ? U'Ё' : U'ё';
        }
    }
    return letters;
}();

// The bytes of the 66 letters in one code page, position by position; a code
// page without one of them does not build.
constexpr std::array<std::uint8_t, 66> LettersIn(const HighHalf &characters)
{
    std::array<std::uint8_t, 66> bytes {};
    for (std::size_t position = 0; position < bytes.size(); ++position) {
        const int byte = ByteOf(characters, CyrillicLetters[position]);
        if (byte < 0)
            throw "the code page lacks a Cyrillic letter";
        bytes[position] = static_cast<std::uint8_t>(byte);
    }
    return bytes;
}

// The letters in code page 866 (DosLetters) and, position by position, in
// code page 1251 (WinLetters), taken from the two code pages' tables: the
// conversion is the pairs of these two.
inline constexpr std::array<std::uint8_t, 66> DosLetters = LettersIn(Cp866Characters);
inline constexpr std::array<std::uint8_t, 66> WinLetters = LettersIn(Cp1251Characters);

// The symbols that both code pages have, at other bytes: what a report writes
// its invoice numbers, degrees and Ukrainian and Belarusian letters with.
// Written as their 866 bytes, 1251 would show them as other letters
// ("№ 15" as "ь 15").
inline constexpr std::array<char32_t, 11> SharedSymbols = {
    U'Є', U'є', U'Ї', U'ї', U'Ў', U'ў', U'°', U'·', U'№', U'¤', U'\u00A0'};

template <std::size_t Count>
constexpr std::array<std::uint8_t, Count> BytesIn(const HighHalf &characters, const std::array<char32_t, Count> &wanted)
{
    std::array<std::uint8_t, Count> bytes {};
    for (std::size_t position = 0; position < Count; ++position) {
        const int byte = ByteOf(characters, wanted[position]);
        if (byte < 0)
            throw "the code page lacks a shared symbol";
        bytes[position] = static_cast<std::uint8_t>(byte);
    }
    return bytes;
}

inline constexpr std::array<std::uint8_t, 11> DosSymbols = BytesIn(Cp866Characters, SharedSymbols);
inline constexpr std::array<std::uint8_t, 11> WinSymbols = BytesIn(Cp1251Characters, SharedSymbols);

// The letter's or shared symbol's code page 1251 value, or the value itself
// for every other byte (box drawing and the signs 1251 lacks keep their 866
// bytes). The result is never looked up again: 0xE0 gives 0xF0, not Ё's partner.
constexpr std::uint8_t ConvertLetter(std::uint8_t value) noexcept
{
    for (std::size_t position = 0; position < DosLetters.size(); ++position) {
        if (DosLetters[position] == value)
            return WinLetters[position];
    }
    for (std::size_t position = 0; position < DosSymbols.size(); ++position) {
        if (DosSymbols[position] == value)
            return WinSymbols[position];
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

template <std::size_t Count>
constexpr bool HoldsEachValueOnce(const std::array<std::uint8_t, Count> &letters)
{
    for (std::size_t i = 0; i < letters.size(); ++i)
        for (std::size_t j = i + 1; j < letters.size(); ++j)
            if (letters[i] == letters[j])
                return false;
    return true;
}

template <std::size_t Count>
constexpr bool AllAtOrAbove0x80(const std::array<std::uint8_t, Count> &letters)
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
static_assert(letter_table_checks::AllAtOrAbove0x80(DosSymbols));
static_assert(letter_table_checks::AllAtOrAbove0x80(WinSymbols));

} // namespace kirilon
