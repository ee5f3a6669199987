#pragma once

#include <QImage>

#include <vector>

class QByteArray;

namespace kirilon {

// How one image of an icon file is stored.
enum class IcoEncoding {
    // A 4-bit XOR bitmap in the VGA palette plus a 1-bit AND mask: the form
    // every version of Windows reads. Fully transparent pixels go into the
    // mask; every other pixel must be an opaque colour of the palette
    // (anything else throws std::invalid_argument).
    SixteenColours,
    // A PNG image with its alpha channel, as Windows Vista and later read the
    // large sizes.
    Png,
};

struct IcoImage {
    QImage picture;
    IcoEncoding encoding;
};

// Encodes the images, in their order, as one Windows icon file. Readers that
// take the first image (Qt's QImage) get the first one.
QByteArray encodeIco(const std::vector<IcoImage> &images);

}  // namespace kirilon
