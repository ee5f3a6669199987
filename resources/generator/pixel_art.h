#pragma once

#include <string_view>
#include <vector>

class QImage;

namespace kirilon {

// A picture drawn pixel by pixel: one string per row, one character per
// pixel, each naming a colour of the 16-colour VGA palette ("." for a
// transparent pixel). Every row must be as long as there are rows.
QImage drawPixelArt(const std::vector<std::string_view> &rows);

}  // namespace kirilon
