#pragma once

class QImage;

namespace kirilon {

// The About dialog's 129 x 209 picture, opaque 24-bit colour: a DOS report
// on a text screen, an arrow from code page 866 to 1251, and the same report
// on a Windows page.
QImage drawAboutPicture();

}  // namespace kirilon
