/*
 * Words the three ways a conversion can fail; each factory returns the exception and leaves the
 * throwing to its caller.
 */
#include "unconvertible_text.h"

#include <cstdio>
#include <string>

namespace kirilon {

namespace {

// The width in `format` is a minimum, so U+1F600 prints all five digits. The longest text, "U+"
// and eight digits, takes 11 bytes with its terminator.
std::string Hex(unsigned value, const char *format)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string AtByte(std::int64_t offset)
{
    return " at byte " + std::to_string(offset);
}

} // namespace

UnconvertibleText UnconvertibleText::NoPlaceFor(char32_t character, std::int64_t offset, CodePage target)
{
    return UnconvertibleText(Hex(static_cast<unsigned>(character), "U+%04X") + AtByte(offset) +
                             " has no place in " + std::string(CodePageName(target)));
}

UnconvertibleText UnconvertibleText::UndefinedByte(std::uint8_t byte, std::int64_t offset, CodePage source)
{
    return UnconvertibleText("byte " + Hex(byte, "0x%02X") + AtByte(offset) + " is no character of " +
                             std::string(CodePageName(source)));
}

UnconvertibleText UnconvertibleText::InvalidUtf8(std::int64_t offset)
{
    return UnconvertibleText("invalid UTF-8" + AtByte(offset));
}

} // namespace kirilon
