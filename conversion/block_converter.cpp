#include "block_converter.h"

#include "conversion/letter_table.h"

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

bool IsAsciiWithoutSpace(std::uint64_t word) noexcept
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Highs = 0x8080808080808080u;
    const std::uint64_t spaces = word ^ (Ones * Space);
    const bool hasSpace = ((spaces - Ones) & ~spaces & Highs) != 0;
    return (word & Highs) == 0 && !hasSpace;
}

} // namespace

std::size_t BlockConverter::ConvertByteByByte(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept
{
    std::size_t length = 0;
    for (const std::uint8_t byte : source) {
        if (Drops(collapseSpaces_, byte, lastWasSpace_))
            continue;
        if (encoding_ == OutputEncoding::Utf8) {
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

// Each byte's sequence is stored four bytes wide and the output moves on by
// its length; eight bytes of ASCII without a space go through at once.
std::size_t BlockConverter::ConvertToUtf8(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept
{
    const std::uint8_t *in = source.data();
    const std::size_t size = source.size();
    std::uint8_t *out = output;
    bool lastWasSpace = lastWasSpace_;
    std::size_t index = 0;
    while (index < size) {
        if (size - index >= 8) {
            std::uint64_t word;
            std::memcpy(&word, in + index, sizeof word);
            if (IsAsciiWithoutSpace(word)) {
                std::memcpy(out, &word, sizeof word);
                out += sizeof word;
                index += sizeof word;
                lastWasSpace = false;
                continue;
            }
        }
        const std::uint8_t byte = in[index++];
        const bool isSpace = byte == Space;
        if (isSpace && lastWasSpace && collapseSpaces_)
            continue;
        const Utf8Sequence &sequence = Utf8Sequences[byte];
        std::memcpy(out, sequence.bytes.data(), sequence.bytes.size());
        out += sequence.length;
        lastWasSpace = isSpace;
    }
    lastWasSpace_ = lastWasSpace;
    return static_cast<std::size_t>(out - output);
}

std::size_t BlockConverter::Convert(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept
{
    if (encoding_ == OutputEncoding::Utf8)
        return ConvertToUtf8(source, output);
#if defined(KIRILON_X86_CHUNKS)
    using namespace x86_chunks;
    const std::uint8_t *in = source.data();
    const std::size_t wholeChunks = source.size() / 16 * 16;
    std::size_t length = 0;
    const bool avx2 = instructions_ == Instructions::Best && HasAvx2();
    const bool shuffle = instructions_ != Instructions::Baseline && HasShuffle();
    if (!collapseSpaces_) {
        length = avx2 ? ConvertChunksAvx2(in, wholeChunks, output) : ConvertChunks(in, wholeChunks, output);
        if (wholeChunks > 0)
            lastWasSpace_ = in[wholeChunks - 1] == Space;
    } else {
        unsigned lastWasSpace = lastWasSpace_ ? 1 : 0;
        length = avx2      ? CollapseChunksAvx2(in, wholeChunks, output, lastWasSpace)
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
        if (!Drops(collapseSpaces_, source[i], lastWasSpace)) {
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
        if (!Drops(collapseSpaces_, source[i], lastWasSpace)) {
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
