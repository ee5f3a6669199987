/*
 * Serialises code points to UTF-16 or UTF-32 bytes through one helper that fixes the byte order.
 * The optional mark passes through the same helper, so it always matches the text after it.
 */
#include "wide_encodings.h"

namespace kirilon::bench {

namespace {

void AppendUnit(std::vector<std::uint8_t> &bytes, std::uint32_t unit, int size, bool bigEnd)
{
    for (int index = 0; index < size; ++index) {
        // For 0xFEFF in two bytes, big-endian shifts by 8 then 0, giving FE FF; little-endian
        // gives FF FE.
        const int shift = 8 * (bigEnd ? size - 1 - index : index);
        bytes.push_back(static_cast<std::uint8_t>(unit >> shift));
    }
}

} // namespace

std::vector<std::uint8_t> Utf16Of(std::u32string_view text, bool bigEnd, bool withMark)
{
    std::vector<std::uint8_t> bytes;
    if (withMark)
        AppendUnit(bytes, 0xFEFF, 2, bigEnd);
    for (const char32_t character : text) {
        if (character < 0x10000) {
            AppendUnit(bytes, character, 2, bigEnd);
            continue;
        }
        // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00. Characters must not exceed
        // U+10FFFF, or the first unit leaves the high surrogate range.
        const std::uint32_t beyond = character - 0x10000;
        AppendUnit(bytes, 0xD800 + (beyond >> 10), 2, bigEnd);
        AppendUnit(bytes, 0xDC00 + (beyond & 0x3FF), 2, bigEnd);
    }
    return bytes;
}

std::vector<std::uint8_t> Utf32Of(std::u32string_view text, bool bigEnd, bool withMark)
{
    std::vector<std::uint8_t> bytes;
    if (withMark)
        AppendUnit(bytes, 0xFEFF, 4, bigEnd);
    for (const char32_t character : text)
        AppendUnit(bytes, character, 4, bigEnd);
    return bytes;
}

} // namespace kirilon::bench
