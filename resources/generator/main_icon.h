#pragma once

class QImage;

namespace kirilon {

// The application icon MAINICON, 32 x 32: a DOS text screen whose report,
// through a red arrow, becomes a Windows page with a Cyrillic letter.
// Transparent pixels have alpha 0; every other pixel is an opaque colour of
// the 16-colour VGA palette.
QImage drawMainIcon();

}  // namespace kirilon
