#pragma once

#include <QtGui/qrgb.h>

#include <string_view>

class QImage;
class QPoint;

namespace kirilon {

// A text-mode character cell: 5 x 7 letters with a row for accents above
// and one for descenders below, and box-drawing characters that fill the
// whole cell so that neighbouring cells join into frames.
constexpr int kPixelCellWidth = 6;
constexpr int kPixelCellHeight = 9;

// Draws text in the generator's own pixel glyphs, one cell per character
// from the cell at topLeft, so that the pictures do not depend on the fonts
// installed. Throws std::invalid_argument for a character without a glyph.
void drawPixelText(QImage &image, QPoint topLeft, std::u16string_view text, QRgb colour);

int pixelTextWidth(std::u16string_view text);

}  // namespace kirilon
