#include "block_converter.h"

#include "letter_table.h"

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

} // namespace

std::size_t BlockConverter::ConvertByteByByte(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept
{
    std::size_t length = 0;
    for (const std::uint8_t byte : source) {
        if (Drops(collapseSpaces_, byte, lastWasSpace_))
            continue;
        output[length++] = LetterMap[byte];
        lastWasSpace_ = byte == Space;
    }
    return length;
}

std::size_t BlockConverter::Convert(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept
{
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
            ++length;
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
            if (length == outputIndex)
                return i;
            lastWasSpace = source[i] == Space;
            ++length;
        }
    }
    return source.size();
}

} // namespace kirilon
