#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kirilon::bench {

// `text` in UTF-16 (surrogate pairs beyond the first plane) or UTF-32,
// little- or big-endian, with or without a byte-order mark.
std::vector<std::uint8_t> Utf16Of(std::u32string_view text, bool bigEnd, bool withMark);
std::vector<std::uint8_t> Utf32Of(std::u32string_view text, bool bigEnd, bool withMark);

} // namespace kirilon::bench
