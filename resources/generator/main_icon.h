#pragma once

#include <array>

class QImage;

namespace kirilon {

// The sizes, besides its own 32, at which desktops look for the icon.
inline constexpr std::array kMainIconSizes = {16, 24, 48, 64, 128, 256};

// The application icon MAINICON, 32 x 32: a DOS text screen with a double
// frame and lines of text whose report, through a red arrow, becomes a
// Windows page with a folded corner and a Cyrillic letter. Transparent pixels
// have alpha 0; every other pixel is an opaque colour of the 16-colour VGA
// palette.
QImage drawMainIcon();

// The same picture drawn for another size. At 16 and 24 pixels it is drawn
// pixel by pixel in the same 16 colours and mask, each line one pixel wide
// (the screen's frame single at 16); from 48 pixels on it is painted from
// the shapes of the design at its own size, in full colour with smooth edges.
QImage drawMainIconAt(int size);

}  // namespace kirilon
