#pragma once

#include <cstdint>

// Eight bytes at a time in a 64-bit word, for the scalar loops' ASCII runs.
namespace kirilon::ascii_words {

inline constexpr std::uint64_t HighBits = 0x8080808080808080u;

// The high bit of each byte of `word` that is a space, and no other bit.
constexpr std::uint64_t SpacesOf(std::uint64_t word) noexcept
{
    constexpr std::uint64_t LowBits = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t differs = word ^ (0x0101010101010101u * 0x20);
    return ~(((differs & LowBits) + LowBits) | differs) & HighBits;
}

} // namespace kirilon::ascii_words
