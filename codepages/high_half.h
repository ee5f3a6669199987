#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kirilon {

// A single-byte code page as data: the Unicode character of each byte value
// from 0x80 on. Bytes below 0x80 are ASCII in every code page here. 0 marks
// a byte that the code page leaves undefined.
using HighHalf = std::array<char16_t, 128>;

// The table from its characters written out, sixteen to a row: a table short
// or long of them does not build. "\000" marks an undefined byte, and the
// characters that do not show (the no-break space, the soft hyphen) are
// written as escapes.
constexpr HighHalf HighHalfOf(const char16_t (&characters)[129]) noexcept
{
    HighHalf table {};
    for (std::size_t index = 0; index < table.size(); ++index)
        table[index] = characters[index];
    return table;
}

// The character that `byte` stands for in the code page.
constexpr char32_t CharacterOf(const HighHalf &characters, std::uint8_t byte) noexcept
{
    return byte < 0x80 ? char32_t {byte} : char32_t {characters[byte - 0x80]};
}

// The byte that stands for `character` in the code page, or -1 when none does.
constexpr int ByteOf(const HighHalf &characters, char32_t character) noexcept
{
    if (character < 0x80)
        return static_cast<int>(character);
    for (std::size_t index = 0; index < characters.size(); ++index)
        if (characters[index] == character)
            return static_cast<int>(0x80 + index);
    return -1;
}

// Box drawing, shades and blocks (U+2500 to U+259F): what DOS reports draw
// their frames and bars with.
constexpr bool IsBoxDrawing(char32_t character) noexcept
{
    return character >= 0x2500 && character <= 0x259F;
}

} // namespace kirilon
