#include "scalar_kernels.h"

#include "conversion/ascii_words.h"
#include "conversion/pair_tables.h"

#include <array>
#include <cstring>

namespace kirilon::scalar {

namespace {

constexpr std::uint8_t Space = 0x20;

using ascii_words::HighBits;
using ascii_words::SpacesOf;

// Each byte's word is stored whole (its top byte is overwritten by the next
// one) and the output moves on by the count, or by nothing for a dropped
// space: no branch per byte, so a report's mix of letters, box drawing and
// spaces costs the same as ASCII. Eight bytes of ASCII (without a space,
// under the space rule) go through at once.
template <bool Collapse>
std::size_t WordsToUtf8(const PairTables &tables, const std::uint8_t *in, std::size_t size, std::uint8_t *const output,
                        unsigned &lastWasSpaceState) noexcept
{
    const auto &PackedUtf8 = tables.packedUtf8;
    std::uint8_t *out = output;
    std::uint32_t lastWasSpace = lastWasSpaceState;
    const auto take = [&](std::uint8_t byte) {
        const std::uint32_t word = PackedUtf8[byte];
        std::memcpy(out, &word, sizeof word);
        std::uint32_t count = (word >> 24) & PairTables::PackedCountMask;
        if constexpr (Collapse) {
            const std::uint32_t isSpace = word >> PairTables::PackedSpaceShift;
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

std::size_t Bytes(const PairTables &tables, const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                  unsigned &lastWasSpace) noexcept
{
    for (std::size_t i = 0; i < size; ++i)
        out[i] = tables.bytes[in[i]];
    if (size > 0)
        lastWasSpace = in[size - 1] == Space ? 1 : 0;
    return size;
}

// No table maps to or from a space (ASCII maps to itself), so the source
// byte tells a space as well as its converted value does.
std::size_t BytesCollapsing(const PairTables &tables, const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                            unsigned &lastWasSpace) noexcept
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = in[i];
        if (byte == Space && lastWasSpace != 0)
            continue;
        out[length++] = tables.bytes[byte];
        lastWasSpace = byte == Space ? 1 : 0;
    }
    return length;
}

std::size_t Utf8(const PairTables &tables, const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                 unsigned &lastWasSpace) noexcept
{
    return WordsToUtf8<false>(tables, in, size, out, lastWasSpace);
}

std::size_t Utf8Collapsing(const PairTables &tables, const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                           unsigned &lastWasSpace) noexcept
{
    return WordsToUtf8<true>(tables, in, size, out, lastWasSpace);
}

std::size_t FirstLacking(const PairTables &tables, const std::uint8_t *in, std::size_t size) noexcept
{
    std::size_t i = 0;
    while (i < size && !tables.lacking[in[i]])
        ++i;
    return i;
}

std::size_t NoUtf8Run(const CyrillicTables &, const std::uint8_t *, std::size_t, std::uint8_t *, std::size_t &written,
                      unsigned &) noexcept
{
    written = 0;
    return 0;
}

} // namespace kirilon::scalar
