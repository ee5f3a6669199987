#pragma once

class QByteArray;
class QImage;

namespace kirilon {

// Encodes a picture as a Windows icon file holding one 16-colour image:
// a 4-bit XOR bitmap in the VGA palette plus a 1-bit AND mask. Fully
// transparent pixels go into the mask; every other pixel must be an opaque
// colour of the palette (anything else throws std::invalid_argument).
QByteArray encodeIco16(const QImage &picture);

}  // namespace kirilon
