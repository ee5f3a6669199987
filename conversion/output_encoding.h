#pragma once

#include "codepages/cp866.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kirilon {

// What the conversion writes: code page 1251 (with the characters it lacks as
// code page 866 writes them), every character as Unicode in UTF-8, or code
// page 866.
enum class OutputEncoding { Cp1251, Utf8, Cp866 };

// The UTF-8 form of one code page 866 byte: up to three bytes, padded.
struct Utf8Sequence {
    std::array<std::uint8_t, 4> bytes;
    std::uint8_t length;
};

// The longest sequence: box drawing, shades and a few symbols take three bytes.
inline constexpr std::size_t MaxUtf8SequenceLength = 3;

constexpr Utf8Sequence Utf8SequenceOf(char32_t character) noexcept
{
    if (character < 0x80)
        return {{static_cast<std::uint8_t>(character), 0, 0, 0}, 1};
    if (character < 0x800)
        return {{static_cast<std::uint8_t>(0xC0 | (character >> 6)), static_cast<std::uint8_t>(0x80 | (character & 0x3F)), 0, 0},
                2};
    return {{static_cast<std::uint8_t>(0xE0 | (character >> 12)), static_cast<std::uint8_t>(0x80 | ((character >> 6) & 0x3F)),
             static_cast<std::uint8_t>(0x80 | (character & 0x3F)), 0},
            3};
}

// The UTF-8 output of every byte value: ASCII as it is, the rest as the
// character code page 866 gives it (0xFF, its no-break space, as U+00A0).
inline constexpr std::array<Utf8Sequence, 256> Utf8Sequences = [] {
    std::array<Utf8Sequence, 256> sequences {};
    for (std::size_t byte = 0; byte < 0x80; ++byte)
        sequences[byte] = Utf8SequenceOf(static_cast<char32_t>(byte));
    for (std::size_t byte = 0x80; byte < 0x100; ++byte)
        sequences[byte] = Utf8SequenceOf(Cp866Characters[byte - 0x80]);
    return sequences;
}();

// The first byte of every sequence of three: all of them are characters from
// U+2000 to U+2FFF (box drawing, shades, a few signs), so the vector forms
// write it as one constant.
inline constexpr std::uint8_t Utf8ThreeByteLead = 0xE2;

constexpr bool SequencesOfThreeShareTheirLead()
{
    for (const Utf8Sequence &sequence : Utf8Sequences)
        if (sequence.length == 3 && sequence.bytes[0] != Utf8ThreeByteLead)
            return false;
    return true;
}
static_assert(SequencesOfThreeShareTheirLead());

// U+FEFF, the byte-order mark, as UTF-8: first in a file, it says the file is UTF-8.
inline constexpr std::array<std::uint8_t, 3> Utf8ByteOrderMark = {0xEF, 0xBB, 0xBF};

// The most output bytes one source byte gives.
constexpr std::size_t MaxOutputPerByte(OutputEncoding encoding) noexcept
{
    return encoding == OutputEncoding::Utf8 ? MaxUtf8SequenceLength : 1;
}

} // namespace kirilon
