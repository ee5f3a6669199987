/*
 * Converts between UTF-8 bytes and code points, and counts or cuts text by characters. Checking
 * and decoding both step through the text with one strict decoder, whose length of 0 means
 * ill-formed: the check stops there, while decoding puts U+FFFD and goes on. Counting and cutting
 * look only at where characters start and do not validate.
 */
#include "utf8.h"

#include <cstdint>

namespace kirilon {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char byte) noexcept { return (byte & 0xC0) == 0x80; }

// The character that starts at `text[at]` and the number of bytes it takes;
// 0 bytes when the sequence there is ill-formed.
struct Decoded {
    char32_t character;
    std::size_t length;
};

Decoded DecodeAt(std::string_view text, std::size_t at) noexcept
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length;
    char32_t character;
    // The least code point that needs this length; a smaller result is an overlong form, such as
    // C0 80 for U+0000.
    char32_t smallest;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, character = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, character = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, character = lead & 0x07, smallest = 0x10000;
    } else {
        return {Replacement, 0};
    }
    // Refuses a sequence cut off by the end of the text before its missing bytes are read; the
    // subtraction cannot wrap while at is inside the text.
    if (text.size() - at < length)
        return {Replacement, 0};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte))
            return {Replacement, 0};
        // Each continuation byte adds six bits: D0 96 starts as 0x10 and becomes (0x10 << 6) |
        // 0x16 = 0x416.
        character = (character << 6) | (byte & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < smallest || character > 0x10FFFF || surrogate)
        return {Replacement, 0};
    return {character, length};
}

} // namespace

bool IsValidUtf8(std::string_view text) noexcept
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = DecodeAt(text, at).length;
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string characters;
    characters.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = DecodeAt(text, at);
        characters.push_back(decoded.character);
        // An ill-formed sequence still advances by one byte, or the loop would not end; E2 82 cut
        // short gives two U+FFFD.
        at += decoded.length == 0 ? 1 : decoded.length;
    }
    return characters;
}

void AppendUtf8(std::string &text, char32_t character)
{
    const auto put = [&text](std::uint32_t byte) { text.push_back(static_cast<char>(byte)); };
    if (character < 0x80) {
        put(character);
    } else if (character < 0x800) {
        put(0xC0 | (character >> 6));
        put(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        put(0xE0 | (character >> 12));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    } else {
        put(0xF0 | (character >> 18));
        put(0x80 | ((character >> 12) & 0x3F));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    }
}

namespace {

bool StartsCharacter(char byte) noexcept
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

} // namespace

std::size_t Utf8Length(std::string_view text) noexcept
{
    std::size_t characters = 0;
    for (const char byte : text)
        characters += StartsCharacter(byte) ? 1 : 0;
    return characters;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t characters) noexcept
{
    std::size_t seen = 0;
    // Cutting where the first unwanted character starts keeps the last wanted one whole. The
    // result is a view into the caller's text.
    for (std::size_t at = 0; at < text.size(); ++at)
        if (StartsCharacter(text[at]) && ++seen > characters)
            return text.substr(0, at);
    return text;
}

} // namespace kirilon
