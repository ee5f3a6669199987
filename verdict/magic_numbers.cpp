#include "verdict/magic_numbers.h"

#include <algorithm>
#include <string_view>

namespace kirilon {

namespace {

using namespace std::string_view_literals;

// Only numbers of three bytes or more (a TrueType font's version 1.0 and
// the high byte of its table count), none of which DOS text starts with:
// "MZ" alone is two letters a text may begin with, and a DOS program gives
// itself away by its control bytes anyway.
constexpr std::string_view MagicNumbers[] = {
    "\x7F" "ELF"sv,
    "PK\x03\x04"sv,
    "PK\x05\x06"sv,
    "\x1F\x8B\x08"sv,
    "\xFD" "7zXZ"sv,
    "7z\xBC\xAF\x27\x1C"sv,
    "Rar!\x1A\x07"sv,
    "\x89PNG\r\n\x1A\n"sv,
    "\xFF\xD8\xFF"sv,
    "GIF87a"sv,
    "GIF89a"sv,
    "%PDF-"sv,
    "\x00\x01\x00\x00\x00"sv,
    "wOFF"sv,
    "wOF2"sv,
};

} // namespace

bool StartsWithMagicNumber(std::span<const std::uint8_t> head) noexcept
{
    return std::any_of(std::begin(MagicNumbers), std::end(MagicNumbers), [&](std::string_view magic) {
        return head.size() >= magic.size() &&
               std::equal(magic.begin(), magic.end(), head.begin(),
                          [](char expected, std::uint8_t byte) { return static_cast<std::uint8_t>(expected) == byte; });
    });
}

} // namespace kirilon
