#pragma once

#include <QtGui/qrgb.h>

#include <array>

namespace kirilon {

// The sixteen colours of a 4-bit Windows icon, in the order of their indices.
using VgaPalette = std::array<QRgb, 16>;

const VgaPalette &vgaPalette();

// The palette index of an opaque colour of the palette; throws for any other.
int vgaIndexOf(QRgb colour);

}  // namespace kirilon
