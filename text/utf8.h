#pragma once

#include <string>
#include <string_view>

namespace kirilon {

// Whether `text` is well-formed UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) noexcept;

// The characters of UTF-8 text; each byte of an ill-formed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

void AppendUtf8(std::string &text, char32_t character);

// How many characters UTF-8 text holds, each taking one column on a
// terminal: every byte that does not continue a character starts one.
std::size_t Utf8Length(std::string_view text) noexcept;

// The first `characters` characters of UTF-8 text (all of it when shorter).
std::string_view Utf8Prefix(std::string_view text, std::size_t characters) noexcept;

} // namespace kirilon
