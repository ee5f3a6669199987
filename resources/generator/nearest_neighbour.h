#pragma once

class QImage;

namespace kirilon {

// The picture at size x size pixels, each pixel copied from the source pixel
// under its top-left corner: blocks of equal pixels when the size is a
// multiple of the source's, every other pixel at half the size, and never a
// blended colour, so that a pixel picture keeps its look.
QImage scaledNearestNeighbour(const QImage &source, int size);

}  // namespace kirilon
