#include "block_converter.h"

#include "conversion/letter_table.h"

namespace kirilon {

namespace {

constexpr std::uint8_t Space = 0x20;
constexpr std::uint8_t CarriageReturn = '\r';
constexpr std::uint8_t LineFeed = '\n';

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
        if (Drops(options_.collapseSpaces, byte, end_.space))
            continue;
        if (options_.lineEnds == LineEnds::Lf) {
            // A CR waits for the byte after it, which drops it when an LF.
            if (end_.carriageReturn && byte != LineFeed)
                output[length++] = CarriageReturn;
            end_ = {false, byte == CarriageReturn};
            if (byte == CarriageReturn)
                continue;
        }
        if (options_.lineEnds == LineEnds::Crlf && byte == LineFeed && !end_.carriageReturn)
            output[length++] = CarriageReturn;
        if (options_.encoding == OutputEncoding::Utf8) {
            const Utf8Sequence &sequence = Utf8Sequences[byte];
            for (std::size_t i = 0; i < sequence.length; ++i)
                output[length++] = sequence.bytes[i];
        } else {
            output[length++] = LetterMap[byte];
        }
        end_ = {byte == Space, byte == CarriageReturn};
    }
    return length;
}

std::size_t BlockConverter::Convert(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept
{
    // The chosen level's kernel takes the whole chunks, the scalar one the
    // few bytes after them; the line-end rule then takes their output.
    const std::size_t wholeChunks = source.size() / Kernels::ChunkBytes * Kernels::ChunkBytes;
    const std::size_t offset = lineEnds_.ConvertedOffset(source.size());
    std::uint8_t *const converted = output + offset;
    unsigned lastWasSpace = end_.space ? 1 : 0;
    std::size_t length = chunks_(source.data(), wholeChunks, converted, lastWasSpace);
    length += rest_(source.data() + wholeChunks, source.size() - wholeChunks, converted + length, lastWasSpace);
    const bool afterCarriageReturn = end_.carriageReturn;
    end_ = EndAfter(source, end_, source.size());
    end_.space = lastWasSpace != 0;
    return lineEnds_.Apply(output, offset, length, afterCarriageReturn);
}

std::span<const std::uint8_t> BlockConverter::StartOfText(const ConversionOptions &options) noexcept
{
    if (options.byteOrderMark && options.encoding == OutputEncoding::Utf8)
        return Utf8ByteOrderMark;
    return {};
}

OutputEnd BlockConverter::EndAfter(std::span<const std::uint8_t> source, OutputEnd before,
                                   std::size_t sourceCount) noexcept
{
    // Only spaces are dropped, and only after a space: a block that ends
    // with a space ends the output with one, written or not.
    if (sourceCount == 0)
        return before;
    const std::uint8_t last = source[sourceCount - 1];
    return {last == Space, last == CarriageReturn};
}

std::size_t BlockConverter::OutputLengthOf(std::span<const std::uint8_t> source, OutputEnd before,
                                           std::size_t sourceCount) const noexcept
{
    // As a block of those bytes alone gives them: a CR among them that
    // ends them is held back, whatever follows it in the block.
    const std::span<const std::uint8_t> counted = source.first(sourceCount);
    bool lastWasSpace = before.space;
    std::size_t length = 0;
    for (std::size_t i = 0; i < counted.size(); ++i) {
        if (!Drops(options_.collapseSpaces, counted[i], lastWasSpace)) {
            lastWasSpace = counted[i] == Space;
            length += WidthWithLineEnds(counted, i, before);
        }
    }
    return length;
}

std::size_t BlockConverter::SourceBytesBefore(std::span<const std::uint8_t> source, OutputEnd before,
                                              std::size_t outputIndex) const noexcept
{
    bool lastWasSpace = before.space;
    std::size_t length = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (!Drops(options_.collapseSpaces, source[i], lastWasSpace)) {
            // A byte whose output was not written whole did not get written.
            length += WidthWithLineEnds(source, i, before);
            if (length > outputIndex)
                return i;
            lastWasSpace = source[i] == Space;
        }
    }
    return source.size();
}

} // namespace kirilon
