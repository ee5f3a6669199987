#pragma once

#include <cstdint>
#include <vector>

namespace kirilon::bench {

// A DOS report as a DOS program printed it to a file for an Epson-style
// dot-matrix printer: the printer reset and set up first (ESC @, ESC x with
// a NUL or 0x01 parameter, line spacing ESC 3 n, page length ESC C NUL n),
// the title in bold (ESC E ... ESC F) and double width (SO ... DC4, ESC W 1),
// some lines condensed (SI ... DC2) or underlined (ESC - 1 ... ESC - 0),
// words struck twice with BS, a form feed between pages and at the end, and
// the end-of-file mark 0x1A.
std::vector<std::uint8_t> PrintedToFile(const std::vector<std::uint8_t> &report, std::uint32_t seed);

} // namespace kirilon::bench
