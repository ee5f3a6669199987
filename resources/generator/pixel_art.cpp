#include "pixel_art.h"

#include "vga_palette.h"

#include <QImage>

#include <stdexcept>

namespace kirilon {
namespace {

// The colours the icon's pictures use, by the letter that stands for them.
int paletteIndexOf(char code)
{
    switch (code) {
    case 'k': return 0;   // black
    case 'g': return 2;   // green
    case 'n': return 4;   // navy
    case 's': return 7;   // silver
    case 'd': return 8;   // grey
    case 'r': return 9;   // red
    case 'G': return 10;  // lime
    case 'w': return 15;  // white
    }
    throw std::invalid_argument("unknown colour code in a pixel picture");
}

QRgb pixelOf(char code)
{
    return code == '.' ? qRgba(0, 0, 0, 0) : vgaPalette()[paletteIndexOf(code)];
}

}  // namespace

QImage drawPixelArt(const std::vector<std::string_view> &rows)
{
    const int size = static_cast<int>(rows.size());
    QImage picture(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        if (static_cast<int>(rows[y].size()) != size)
            throw std::invalid_argument("a pixel picture's rows are as long as there are rows");
        for (int x = 0; x < size; ++x)
            picture.setPixel(x, y, pixelOf(rows[y][x]));
    }
    return picture;
}

}  // namespace kirilon
