#pragma once

#include <cstdint>

namespace kirilon::russian {

// The symbols of the letter-pair model: the 33 letters in alphabetical order
// (а = 0 ... е = 5, ё = 6, ж = 7 ... я = 32), whatever their case; Gap for
// anything else between words (ASCII, digits, Latin, other scripts), a run of
// it counting as one; Typography for the punctuation that Russian text writes
// outside ASCII (« » — … № and the like).
inline constexpr int LetterCount = 33;
inline constexpr int Gap = 33;
inline constexpr int Typography = 34;
inline constexpr int SymbolCount = 35;

// The letter's place in the alphabet, or -1 for any other character.
constexpr int LetterIndex(char32_t character) noexcept
{
    if (character == U'ё' || character == U'Ё')
        return 6;
    if (character >= U'а' && character <= U'я')
        return static_cast<int>(character - U'а') + (character <= U'е' ? 0 : 1);
    if (character >= U'А' && character <= U'Я')
        return static_cast<int>(character - U'А') + (character <= U'Е' ? 0 : 1);
    return -1;
}

constexpr bool IsCapital(char32_t character) noexcept
{
    return character == U'Ё' || (character >= U'А' && character <= U'Я');
}

constexpr bool IsTypography(char32_t character) noexcept
{
    return (character >= 0x00A0 && character <= 0x00BF) || (character >= 0x2010 && character <= 0x2044) ||
           character == 0x2116 || character == 0x20AC || character == 0x2122;
}

// The model symbol of any character.
constexpr int SymbolOf(char32_t character) noexcept
{
    const int letter = LetterIndex(character);
    if (letter >= 0)
        return letter;
    return IsTypography(character) ? Typography : Gap;
}

// The case states of the case model: what came before a letter, and the
// letter's own case.
inline constexpr int AfterGap = 0;
inline constexpr int AfterSmall = 1;
inline constexpr int AfterCapital = 2;
inline constexpr int CaseStates = 3;

} // namespace kirilon::russian
