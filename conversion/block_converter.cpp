#include "block_converter.h"

#include "conversion/letter_table.h"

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

std::size_t BlockConverter::Convert(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept
{
    // The chosen level's kernel takes the whole chunks, the scalar one the
    // few bytes after them.
    const std::size_t wholeChunks = source.size() / Kernels::ChunkBytes * Kernels::ChunkBytes;
    unsigned lastWasSpace = lastWasSpace_ ? 1 : 0;
    std::size_t length = chunks_(source.data(), wholeChunks, output, lastWasSpace);
    length += rest_(source.data() + wholeChunks, source.size() - wholeChunks, output + length, lastWasSpace);
    lastWasSpace_ = lastWasSpace != 0;
    return length;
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
