#include "block_converter.h"

#include "conversion/letter_table.h"
#include "conversion/scalar_kernels.h"

#if defined(KIRILON_X86_CHUNKS)
#include "conversion/x86/chunks.h"
#include "conversion/x86/processor_features.h"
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
    const bool shuffle = instructions_ != Instructions::Baseline && HasSsse3();
    if (shuffle || avx2 || avx512) {
        const std::size_t wholeChunks = source.size() / 16 * 16;
        unsigned lastWasSpace = lastWasSpace_ ? 1 : 0;
        std::size_t length = 0;
        if (options_.collapseSpaces)
            length = avx512 ? avx512vbmi2::Utf8Collapsing(source.data(), wholeChunks, output, lastWasSpace)
                : avx2      ? avx2::Utf8Collapsing(source.data(), wholeChunks, output, lastWasSpace)
                            : ssse3::Utf8Collapsing(source.data(), wholeChunks, output, lastWasSpace);
        else
            length = avx512 ? avx512vbmi2::Utf8(source.data(), wholeChunks, output, lastWasSpace)
                : avx2      ? avx2::Utf8(source.data(), wholeChunks, output, lastWasSpace)
                            : ssse3::Utf8(source.data(), wholeChunks, output, lastWasSpace);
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
    unsigned lastWasSpace = lastWasSpace_ ? 1 : 0;
    const std::size_t length = options_.collapseSpaces
                                   ? scalar::Utf8Collapsing(source.data(), source.size(), output, lastWasSpace)
                                   : scalar::Utf8(source.data(), source.size(), output, lastWasSpace);
    lastWasSpace_ = lastWasSpace != 0;
    return length;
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
    const bool shuffle = instructions_ != Instructions::Baseline && HasSsse3();
    unsigned lastWasSpace = lastWasSpace_ ? 1 : 0;
    if (!options_.collapseSpaces) {
        length = avx2 ? avx2::Cp1251(in, wholeChunks, output, lastWasSpace) : sse2::Cp1251(in, wholeChunks, output, lastWasSpace);
    } else {
        length = avx512    ? avx512vbmi2::Cp1251Collapsing(in, wholeChunks, output, lastWasSpace)
            : avx2    ? avx2::Cp1251Collapsing(in, wholeChunks, output, lastWasSpace)
            : shuffle ? ssse3::Cp1251Collapsing(in, wholeChunks, output, lastWasSpace)
                      : sse2::Cp1251Collapsing(in, wholeChunks, output, lastWasSpace);
    }
    lastWasSpace_ = lastWasSpace != 0;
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
