#pragma once

#include <array>

class QImage;

namespace kirilon {

// The sizes, besides its own 32, at which desktops look for the icon: it is
// drawn at each by scaling the 32 x 32 picture, pixel for pixel.
inline constexpr std::array kMainIconScaledSizes = {16, 24, 48, 64, 128, 256};

// The application icon MAINICON, 32 x 32: a DOS text screen whose report,
// through a red arrow, becomes a Windows page with a Cyrillic letter.
// Transparent pixels have alpha 0; every other pixel is an opaque colour of
// the 16-colour VGA palette.
QImage drawMainIcon();

}  // namespace kirilon
