#include "block_converter.h"

#include "conversion/letter_table.h"

#include <array>
#include <cstring>

#if defined(KIRILON_X86_CHUNKS)
#include "conversion/x86/chunks.h"
#endif

namespace kirilon {

namespace {

constexpr std::uint8_t Space = 0x20;

// A space is dropped when the byte written before it was a space too. No
// letter maps to or from a space (see letter_table.h), so testing the source
// byte and testing its converted value is the same.
bool Drops(bool collapseSpaces, std::uint8_t byte, bool lastWasSpace) noexcept
{
    return collapseSpaces && byte == Space && lastWasSpace;
}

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
std::uint8_t *ConvertWordsToUtf8(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                                 bool &lastWasSpaceState) noexcept
{
    std::uint32_t lastWasSpace = lastWasSpaceState ? 1 : 0;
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
        lastWasSpaceState = lastWasSpace != 0;
    else if (size > 0)
        lastWasSpaceState = in[size - 1] == Space;
    return out;
}

} // namespace

std::size_t BlockConverter::ConvertByteByByte(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept
{
    std::size_t length = 0;
    for (const std::uint8_t byte : source) {
        if (Drops(options_.collapseSpaces, byte, lastWasSpace_))
            continue;
        if (options_.encoding == OutputEncoding::Utf8) {
            const Utf8Sequence &sequence = Utf8Sequences[byte];
            for (std::size_t i = 0; i < sequence.length; ++i)
                output[length++] = sequence.bytes[i];
        } else {
            output[length++] = LetterMap[byte];
        }
        lastWasSpace_ = byte == Space;
    }
    return length;
}

std::size_t BlockConverter::ConvertToUtf8(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept
{
#if defined(KIRILON_X86_CHUNKS)
    // Whole chunks with a byte shuffle where the processor has one; the word
    // loop below takes the rest, and everything on a processor without.
    using namespace x86_chunks;
    const bool avx512 = instructions_ == Instructions::Best && HasAvx512Vbmi2();
    const bool avx2 = AllowsAvx2() && HasAvx2();
    const bool shuffle = instructions_ != Instructions::Baseline && HasShuffle();
    if (shuffle || avx2 || avx512) {
        const std::size_t wholeChunks = source.size() / 16 * 16;
        unsigned lastWasSpace = lastWasSpace_ ? 1 : 0;
        std::size_t length = 0;
        if (options_.collapseSpaces)
            length = avx512 ? Utf8CollapseChunksAvx512(source.data(), wholeChunks, output, lastWasSpace)
                : avx2      ? Utf8CollapseChunksAvx2(source.data(), wholeChunks, output, lastWasSpace)
                            : Utf8CollapseChunksShuffled(source.data(), wholeChunks, output, lastWasSpace);
        else
            length = avx512 ? Utf8ChunksAvx512(source.data(), wholeChunks, output, lastWasSpace)
                : avx2      ? Utf8ChunksAvx2(source.data(), wholeChunks, output, lastWasSpace)
                            : Utf8ChunksShuffled(source.data(), wholeChunks, output, lastWasSpace);
        lastWasSpace_ = lastWasSpace != 0;
        source = source.subspan(wholeChunks);
        output += length;
        return length + ConvertToUtf8ByWords(source, output);
    }
#endif
    return ConvertToUtf8ByWords(source, output);
}

std::size_t BlockConverter::ConvertToUtf8ByWords(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept
{
    std::uint8_t *end = options_.collapseSpaces ? ConvertWordsToUtf8<true>(source.data(), source.size(), output, lastWasSpace_)
                                        : ConvertWordsToUtf8<false>(source.data(), source.size(), output, lastWasSpace_);
    return static_cast<std::size_t>(end - output);
}

std::size_t BlockConverter::Convert(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept
{
    if (options_.encoding == OutputEncoding::Utf8)
        return ConvertToUtf8(source, output);
#if defined(KIRILON_X86_CHUNKS)
    using namespace x86_chunks;
    const std::uint8_t *in = source.data();
    const std::size_t wholeChunks = source.size() / 16 * 16;
    std::size_t length = 0;
    const bool avx512 = instructions_ == Instructions::Best && HasAvx512Vbmi2();
    const bool avx2 = AllowsAvx2() && HasAvx2();
    const bool shuffle = instructions_ != Instructions::Baseline && HasShuffle();
    if (!options_.collapseSpaces) {
        length = avx2 ? ConvertChunksAvx2(in, wholeChunks, output) : ConvertChunks(in, wholeChunks, output);
        if (wholeChunks > 0)
            lastWasSpace_ = in[wholeChunks - 1] == Space;
    } else {
        unsigned lastWasSpace = lastWasSpace_ ? 1 : 0;
        length = avx512    ? CollapseChunksAvx512(in, wholeChunks, output, lastWasSpace)
            : avx2    ? CollapseChunksAvx2(in, wholeChunks, output, lastWasSpace)
            : shuffle ? CollapseChunksShuffled(in, wholeChunks, output, lastWasSpace)
                      : CollapseChunksBaseline(in, wholeChunks, output, lastWasSpace);
        lastWasSpace_ = lastWasSpace != 0;
    }
    return length + ConvertByteByByte(source.subspan(wholeChunks), output + length);
#else
    return ConvertByteByByte(source, output);
#endif
}

std::size_t BlockConverter::OutputLengthOf(std::span<const std::uint8_t> source, bool lastWasSpace,
                                           std::size_t sourceCount) const noexcept
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < sourceCount; ++i) {
        if (!Drops(options_.collapseSpaces, source[i], lastWasSpace)) {
            lastWasSpace = source[i] == Space;
            length += WidthOf(source[i]);
        }
    }
    return length;
}

std::size_t BlockConverter::SourceBytesBefore(std::span<const std::uint8_t> source, bool lastWasSpace,
                                              std::size_t outputIndex) const noexcept
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (!Drops(options_.collapseSpaces, source[i], lastWasSpace)) {
            // A byte whose output was not written whole did not get written.
            length += WidthOf(source[i]);
            if (length > outputIndex)
                return i;
            lastWasSpace = source[i] == Space;
        }
    }
    return source.size();
}

} // namespace kirilon
