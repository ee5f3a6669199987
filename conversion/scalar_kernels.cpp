#include "scalar_kernels.h"

#include "conversion/letter_table.h"
#include "conversion/output_encoding.h"

#include <array>
#include <cstring>

namespace kirilon::scalar {

namespace {

constexpr std::uint8_t Space = 0x20;

constexpr std::uint64_t HighBits = 0x8080808080808080u;

// The high bit of each byte of `word` that is a space, and no other bit.
std::uint64_t SpacesOf(std::uint64_t word) noexcept
{
    constexpr std::uint64_t LowBits = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t differs = word ^ (0x0101010101010101u * Space);
    return ~(((differs & LowBits) + LowBits) | differs) & HighBits;
}

// Each byte's UTF-8 bytes and their count in one word: the bytes in the low
// three bytes, the count in the low bits of the top one, and SpaceFlag for
// the space.
constexpr std::uint32_t CountMask = 0x3;
constexpr int SpaceFlagShift = 28;
constexpr std::array<std::uint32_t, 256> PackedUtf8 = [] {
    std::array<std::uint32_t, 256> packed {};
    for (std::size_t byte = 0; byte < packed.size(); ++byte) {
        const Utf8Sequence &sequence = Utf8Sequences[byte];
        packed[byte] = std::uint32_t(sequence.bytes[0]) | std::uint32_t(sequence.bytes[1]) << 8 |
                       std::uint32_t(sequence.bytes[2]) << 16 | std::uint32_t(sequence.length) << 24 |
                       std::uint32_t(byte == Space ? 1 : 0) << SpaceFlagShift;
    }
    return packed;
}();

// Each byte's word is stored whole (its top byte is overwritten by the next
// one) and the output moves on by the count, or by nothing for a dropped
// space: no branch per byte, so a report's mix of letters, box drawing and
// spaces costs the same as ASCII. Eight bytes of ASCII (without a space,
// under the space rule) go through at once.
template <bool Collapse>
std::size_t WordsToUtf8(const std::uint8_t *in, std::size_t size, std::uint8_t *const output,
                        unsigned &lastWasSpaceState) noexcept
{
    std::uint8_t *out = output;
    std::uint32_t lastWasSpace = lastWasSpaceState;
    const auto take = [&](std::uint8_t byte) {
        const std::uint32_t word = PackedUtf8[byte];
        std::memcpy(out, &word, sizeof word);
        std::uint32_t count = (word >> 24) & CountMask;
        if constexpr (Collapse) {
            const std::uint32_t isSpace = word >> SpaceFlagShift;
            count &= (isSpace & lastWasSpace) - 1;   // all ones unless dropped
            lastWasSpace = isSpace;
        }
        out += count;
    };
    std::size_t index = 0;
    for (; size - index >= 8; index += 8) {
        std::uint64_t word;
        std::memcpy(&word, in + index, sizeof word);
        if ((word & HighBits) == 0) {
            if constexpr (!Collapse) {
                std::memcpy(out, &word, sizeof word);
                out += sizeof word;
                continue;
            }
            // ASCII under the space rule: whole when no space in it is dropped,
            // one space or none for eight spaces.
            const std::uint64_t spaces = SpacesOf(word);
            if (spaces == HighBits) {
                *out = Space;
                out += 1 - lastWasSpace;
                lastWasSpace = 1;
                continue;
            }
            const bool dropsOne = (spaces & (spaces << 8)) != 0 || ((spaces & 0x80) != 0 && lastWasSpace != 0);
            if (!dropsOne) {
                std::memcpy(out, &word, sizeof word);
                out += sizeof word;
                lastWasSpace = static_cast<std::uint32_t>(spaces >> 63);
                continue;
            }
        }
        for (int i = 0; i < 8; ++i) {
            take(static_cast<std::uint8_t>(word));
            word >>= 8;
        }
    }
    for (; index < size; ++index)
        take(in[index]);
    if constexpr (Collapse)
        lastWasSpaceState = lastWasSpace;
    else if (size > 0)
        lastWasSpaceState = in[size - 1] == Space ? 1 : 0;
    return static_cast<std::size_t>(out - output);
}

} // namespace

std::size_t Cp1251(const std::uint8_t *in, std::size_t size, std::uint8_t *out, unsigned &lastWasSpace) noexcept
{
    for (std::size_t i = 0; i < size; ++i)
        out[i] = LetterMap[in[i]];
    if (size > 0)
        lastWasSpace = in[size - 1] == Space ? 1 : 0;
    return size;
}

// No letter maps to or from a space (see letter_table.h), so the source byte
// tells a space as well as its converted value does.
std::size_t Cp1251Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                             unsigned &lastWasSpace) noexcept
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = in[i];
        if (byte == Space && lastWasSpace != 0)
            continue;
        out[length++] = LetterMap[byte];
        lastWasSpace = byte == Space ? 1 : 0;
    }
    return length;
}

std::size_t Utf8(const std::uint8_t *in, std::size_t size, std::uint8_t *out, unsigned &lastWasSpace) noexcept
{
    return WordsToUtf8<false>(in, size, out, lastWasSpace);
}

std::size_t Utf8Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                           unsigned &lastWasSpace) noexcept
{
    return WordsToUtf8<true>(in, size, out, lastWasSpace);
}

} // namespace kirilon::scalar
