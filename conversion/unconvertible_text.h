#pragma once

#include "codepages/code_page.h"

#include <cstdint>
#include <stdexcept>

namespace kirilon {

// A source that cannot be converted as asked: a character the target has no
// place for, a byte the source code page leaves undefined, or bytes that are
// no UTF-8. Its text names the character (or byte) and its offset in the
// source: "U+2014 at byte 1234 has no place in code page 866".
class UnconvertibleText : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    static UnconvertibleText NoPlaceFor(char32_t character, std::int64_t offset, CodePage target);
    static UnconvertibleText UndefinedByte(std::uint8_t byte, std::int64_t offset, CodePage source);
    static UnconvertibleText InvalidUtf8(std::int64_t offset);
};

} // namespace kirilon
