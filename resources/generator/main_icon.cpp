#include "main_icon.h"

#include "vga_palette.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace kirilon {
namespace {

// One character per pixel; each stands for an index of the VGA palette,
// "." for a transparent pixel.
constexpr std::array<const char *, 32> kArt = {
    "dddddddddddddddddddd............",
    "dkkkkkkkkkkkkkkkkkkd............",
    "dkggggggggggggggggkd............",
    "dkgkkkkkkkkkkkkkkgkd............",
    "dkgkggggggggggggkgkd............",
    "dkgkgkkkkkkkkkkgkgkd............",
    "dkgkgkGGGkGGGGkgkgkd............",
    "dkgkgkkkkkkkkkkgkgkd............",
    "dkgkgkGGGGkGGGkgkgkd............",
    "dkgkgkkkkkkkkkkkkkkkkkkk........",
    "dkgkgkGGkGGkwwwwwwwwwwwkk.......",
    "dkgkgkkkkkkkwwwwwwwwwwwksk......",
    "dkgkgkGGGGGkwwwwwwwwwwwkssk.....",
    "dkgkgkkkkkkkwwwwwwwwwwwksssk....",
    "dkgkgkGGGkGkwwwwwwwwwwwkkkkkk...",
    "dkgkgkkkkkkkwwwwwwwwwwwwwwwwkd..",
    "dkgkgkkkkkkkwnnwwwwnnwwwwnnwkd..",
    "dkgkgggggggkwwnnwwwnnwwwnnwwkd..",
    "dkgkkkkkkkkkwwwnnwwnnwwnnwwwkd..",
    "dkgggggggggkwwwwnnwnnwnnwwwwkd..",
    "dkkkkkkkkkkkwwwwwnnnnnnwwwwwkd..",
    "dddddddddddkwwwwwnnnnnnwwwwwkd..",
    "..rr.......kwwwwnnwnnwnnwwwwkd..",
    "..rr...r...kwwwnnwwnnwwnnwwwkd..",
    "..rr...rr..kwwnnwwwnnwwwnnwwkd..",
    "..rr...rrr.kwnnwwwwnnwwwwnnwkd..",
    "..rrrrrrrrrkwwwwwwwwwwwwwwwwkd..",
    "..rrrrrrrrrkwwddddddddddddwwkd..",
    ".......rrr.kwwwwwwwwwwwwwwwwkd..",
    ".......rr..kwwwwwwwwwwwwwwwwkd..",
    ".......r...kkkkkkkkkkkkkkkkkkd..",
    "............dddddddddddddddddd..",
};

static_assert(std::all_of(kArt.begin(), kArt.end(),
                          [](const char *row) { return std::char_traits<char>::length(row) == kArt.size(); }),
              "every row of the icon picture is 32 pixels wide");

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
    throw std::invalid_argument("unknown colour code in the icon picture");
}

QRgb pixelOf(char code)
{
    return code == '.' ? qRgba(0, 0, 0, 0) : vgaPalette()[paletteIndexOf(code)];
}

}  // namespace

QImage drawMainIcon()
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x)
            icon.setPixel(x, y, pixelOf(kArt[y][x]));
    }
    return icon;
}

}  // namespace kirilon
