#include "nearest_neighbour.h"

#include <QImage>

namespace kirilon {
namespace {

// Whole-number arithmetic only, so that every size comes out the same on
// every machine.
int sourceCoordinate(int target, int targetLength, int sourceLength)
{
    return target * sourceLength / targetLength;
}

}  // namespace

QImage scaledNearestNeighbour(const QImage &source, int size)
{
    const QImage from = source.convertToFormat(QImage::Format_ARGB32);
    QImage scaled(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        const int sourceY = sourceCoordinate(y, size, from.height());
        for (int x = 0; x < size; ++x)
            scaled.setPixel(x, y, from.pixel(sourceCoordinate(x, size, from.width()), sourceY));
    }
    return scaled;
}

}  // namespace kirilon
