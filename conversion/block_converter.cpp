#include "block_converter.h"

#include "conversion/unconvertible_text.h"

#include <algorithm>

namespace kirilon {

namespace {

constexpr std::uint8_t Space = 0x20;
constexpr std::uint8_t CarriageReturn = '\r';
constexpr std::uint8_t LineFeed = '\n';

// A space is dropped when the byte written before it was a space too. No
// table maps to or from a space (ASCII maps to itself), so testing the
// source byte and testing its converted value is the same.
bool Drops(bool collapseSpaces, std::uint8_t byte, bool lastWasSpace) noexcept
{
    return collapseSpaces && byte == Space && lastWasSpace;
}

} // namespace

void BlockConverter::CheckPlaces(std::span<const std::uint8_t> source, std::int64_t start) const
{
    if (!tables_->lacksAny)
        return;
    const std::size_t at = firstLacking_(*tables_, source.data(), source.size());
    if (at == source.size())
        return;
    const std::uint8_t lacking = source[at];
    const std::int64_t offset = start + static_cast<std::int64_t>(at);
    const char32_t character = tables_->characters[lacking];
    if (character == 0)
        throw UnconvertibleText::UndefinedByte(lacking, offset, options_.source);
    throw UnconvertibleText::NoPlaceFor(character, offset, PageOf(options_.encoding));
}

std::size_t BlockConverter::ConvertByteByByte(std::span<const std::uint8_t> source, std::uint8_t *output,
                                              std::int64_t start)
{
    if (utf8_)
        return Convert(source, output, start);
    CheckPlaces(source, start);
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
            const Utf8Sequence &sequence = tables_->utf8[byte];
            for (std::size_t i = 0; i < sequence.length; ++i)
                output[length++] = sequence.bytes[i];
        } else {
            output[length++] = tables_->bytes[byte];
        }
        end_ = {byte == Space, byte == CarriageReturn};
    }
    return length;
}

std::size_t BlockConverter::Convert(std::span<const std::uint8_t> source, std::uint8_t *output, std::int64_t start)
{
    // The chosen level's kernel takes the whole chunks, the scalar one the
    // few bytes after them; the line-end rule then takes their output.
    const std::size_t offset = lineEnds_.ConvertedOffset(source.size());
    std::uint8_t *const converted = output + offset;
    unsigned lastWasSpace = end_.space ? 1 : 0;
    std::size_t length = 0;
    if (utf8_) {
        length = utf8_->Convert(source, converted, start, lastWasSpace);
    } else {
        CheckPlaces(source, start);
        const std::size_t wholeChunks = source.size() / Kernels::ChunkBytes * Kernels::ChunkBytes;
        length = chunks_(*tables_, source.data(), wholeChunks, converted, lastWasSpace);
        length += rest_(*tables_, source.data() + wholeChunks, source.size() - wholeChunks, converted + length,
                        lastWasSpace);
    }
    const bool afterCarriageReturn = end_.carriageReturn;
    // The bytes of a character that the next block finishes are not
    // converted yet: the output ends with the byte before them.
    // (They may have begun in a block before this one.)
    const std::size_t held = std::min(HeldBack(), source.size());
    end_ = EndAfter(source, end_, source.size() - held);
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
    if (utf8_)
        return utf8_->OutputLengthOf(source, before.space, sourceCount);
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
    if (utf8_)
        return utf8_->SourceBytesBefore(source, before.space, outputIndex);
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
