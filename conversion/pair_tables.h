#pragma once

#include "codepages/code_page.h"
#include "conversion/output_encoding.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kirilon {

// Where a character goes in a single-byte target: its byte, or none.
// Code page 1251 output takes a character it lacks at its code page 866
// byte, as the window's conversion writes box drawing; what neither has
// stays without a place.
int TargetByteOf(OutputEncoding target, char32_t character) noexcept;

// The same as a table, for loops that look many characters up: every
// character the single-byte targets hold lies below PlacedCharacters.
inline constexpr char32_t PlacedCharacters = 0x2600;
using PlaceTable = std::array<std::int16_t, PlacedCharacters>;
const PlaceTable &PlacesIn(OutputEncoding target) noexcept;

// One single-byte source code page to one target, worked out once from the
// two tables: what the kernels look each source byte up in.
struct PairTables {
    // A byte whose character the target lacks (or that the source leaves
    // undefined) gets these, which the conversion never writes: the block
    // converter fails before a block that holds one reaches a kernel.
    static constexpr std::uint8_t PlaceholderByte = '?';

    // Each source byte's character, 0 where the source leaves the byte undefined.
    std::array<char32_t, 256> characters;
    // Whether the target has no place for the byte's character.
    std::array<bool, 256> lacking;
    bool lacksAny;
    // The same for the vector kernels, by low nibble: bit r for the byte
    // 0x80 + 16r + low (the lower half, ASCII, lacks nothing).
    alignas(16) std::array<std::uint8_t, 16> lackingRows;
    // For a single-byte target: each byte's byte there; the lower half is
    // ASCII, the same in every code page, and maps to itself.
    alignas(64) std::array<std::uint8_t, 256> bytes;
    // For UTF-8: each byte's sequence, and the sequences of the upper half
    // apart by place (see x86/utf8_places.h) for the vector kernels.
    std::array<Utf8Sequence, 256> utf8;
    alignas(64) std::array<std::uint8_t, 128> upperMiddles;
    alignas(64) std::array<std::uint8_t, 128> upperLasts;
    alignas(64) std::array<std::uint8_t, 128> upperLengths;
    // Each byte's sequence and its length in one word, for the word loop:
    // the bytes in the low three bytes, the length in the low bits of the
    // top one, and a flag above it for the space.
    static constexpr std::uint32_t PackedCountMask = 0x3;
    static constexpr int PackedSpaceShift = 28;
    std::array<std::uint32_t, 256> packedUtf8;
};

// The tables of `source` (a single-byte code page) to `target`, made on the
// first call for the pair and kept.
const PairTables &PairTablesFor(CodePage source, OutputEncoding target) noexcept;

// For a UTF-8 source: the target's bytes of the first 128 Cyrillic
// characters (U+0400 to U+047F, written D0 80 to D1 BF), where a Russian
// text's letters are, and of box drawing, for the vector decoder; the rest
// goes the slow way.
struct CyrillicTables {
    alignas(64) std::array<std::uint8_t, 128> bytes;
    // By low nibble: bit r for U+0400 + 16r + low, which the target lacks.
    alignas(16) std::array<std::uint8_t, 16> lackingRows;
    // The same for box drawing, shades and blocks (U+2500 to U+25FF, E2 94
    // 80 to E2 97 BF), what a DOS report's frames are drawn with: the bytes,
    // and the lacking bits of rows 0 to 7 and 8 to 15.
    alignas(64) std::array<std::uint8_t, 256> boxBytes;
    alignas(16) std::array<std::uint8_t, 16> boxLackingLowRows;
    alignas(16) std::array<std::uint8_t, 16> boxLackingHighRows;
};

// Made on the first call for a single-byte target, and kept.
const CyrillicTables &CyrillicTablesFor(OutputEncoding target) noexcept;

} // namespace kirilon
