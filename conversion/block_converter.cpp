#include "block_converter.h"

#include "conversion/unconvertible_text.h"

namespace kirilon {

namespace {

constexpr std::uint8_t Space = 0x20;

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
        if (Drops(options_.collapseSpaces, byte, lastWasSpace_))
            continue;
        if (options_.encoding == OutputEncoding::Utf8) {
            const Utf8Sequence &sequence = tables_->utf8[byte];
            for (std::size_t i = 0; i < sequence.length; ++i)
                output[length++] = sequence.bytes[i];
        } else {
            output[length++] = tables_->bytes[byte];
        }
        lastWasSpace_ = byte == Space;
    }
    return length;
}

std::size_t BlockConverter::Convert(std::span<const std::uint8_t> source, std::uint8_t *output, std::int64_t start)
{
    unsigned lastWasSpace = lastWasSpace_ ? 1 : 0;
    std::size_t length = 0;
    if (utf8_) {
        length = utf8_->Convert(source, output, start, lastWasSpace);
    } else {
        CheckPlaces(source, start);
        // The chosen level's kernel takes the whole chunks, the scalar one the
        // few bytes after them.
        const std::size_t wholeChunks = source.size() / Kernels::ChunkBytes * Kernels::ChunkBytes;
        length = chunks_(*tables_, source.data(), wholeChunks, output, lastWasSpace);
        length += rest_(*tables_, source.data() + wholeChunks, source.size() - wholeChunks, output + length, lastWasSpace);
    }
    lastWasSpace_ = lastWasSpace != 0;
    return length;
}

std::size_t BlockConverter::OutputLengthOf(std::span<const std::uint8_t> source, bool lastWasSpace,
                                           std::size_t sourceCount) const noexcept
{
    if (utf8_)
        return utf8_->OutputLengthOf(source, lastWasSpace, sourceCount);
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
    if (utf8_)
        return utf8_->SourceBytesBefore(source, lastWasSpace, outputIndex);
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
