#include "main_icon.h"

#include "pixel_art.h"
#include "vga_palette.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace kirilon {
namespace {

// The picture at 32 pixels, the one the program declares, one character per
// pixel (the letters are in pixel_art.cpp, "." is transparent).
const std::vector<std::string_view> kArt32 = {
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

// At 24 pixels: the same screen, double frame, page, fold, letter, line and
// arrow, every line one pixel wide and the arrow two.
const std::vector<std::string_view> kArt24 = {
    "ddddddddddddddd.........",
    "dkkkkkkkkkkkkkd.........",
    "dkgggggggggggkd.........",
    "dkgkkkkkkkkkgkd.........",
    "dkgkgggggggkgkd.........",
    "dkgkgkkkkkgkgkd.........",
    "dkgkgkGkGkgkgkd.........",
    "dkgkgkkkkkkkkkkkkk......",
    "dkgkgkGGkwwwwwwwwkk.....",
    "dkgkgkkkkwwwwwwwwksk....",
    "dkgkgkGGkwwwwwwwwkssk...",
    "dkgkgkkkkwwwwwwwwkkkkk..",
    "dkgkggggkwwwwwwwwwwwwkd.",
    "dkgkkkkkkwnwwwnwwwnwwkd.",
    "dkggggggkwwnwwnwwnwwwkd.",
    "dkkkkkkkkwwwnwnwnwwwwkd.",
    "ddddddddkwwwnnnnnwwwwkd.",
    ".rr..r..kwwwnwnwnwwwwkd.",
    ".rr..rr.kwwnwwnwwnwwwkd.",
    ".rrrrrrrkwnwwwnwwwnwwkd.",
    ".rrrrrrrkwwwwwwwwwwwwkd.",
    ".....rr.kwwddddddddwwkd.",
    ".....r..kkkkkkkkkkkkkkd.",
    ".........dddddddddddddd.",
};

// At 16 pixels the screen's frame is single and the page has no line of text
// below the letter: there is no room for them with lines one pixel wide.
const std::vector<std::string_view> kArt16 = {
    "dddddddddd......",
    "dkkkkkkkkd......",
    "dkggggggkd......",
    "dkgkkkkgkd......",
    "dkgkGkkkkkkk....",
    "dkgkkkwwwwwkk...",
    "dkgkGkwwwwwksk..",
    "dkgkkkwwwwwkkkk.",
    "dkgggknwwnwwnwkd",
    "dkkkkkwnwnwnwwkd",
    "dddddkwwnnnwwwkd",
    "r.r..kwnwnwnwwkd",
    "r.rr.knwwnwwnwkd",
    "rrrrrkwwwwwwwwkd",
    "..rr.kkkkkkkkkkd",
    "..r...dddddddddd",
};

QRgb colour(int vgaIndex)
{
    return vgaPalette()[vgaIndex];
}

constexpr int kBlack = 0, kGreen = 2, kNavy = 4, kSilver = 7, kGrey = 8, kRed = 9, kLime = 10, kWhite = 15;

// The design in the units of the 32-pixel picture, where a unit is a pixel,
// drawn at another size. Edges fall on whole pixels and every line of one
// unit is the same whole number of pixels wide (2 at 48 pixels), so that no
// line comes out thicker than another or blurred across two pixels; only
// the slanting edges (the fold, the letter, the arrow's head) are smoothed.
class Design {
public:
    explicit Design(QImage &picture) : painter_(&picture), scale_(picture.width() / 32.0)
    {
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setPen(Qt::NoPen);
    }

    // A position in units, on the nearest pixel edge.
    double at(double units) const { return std::floor(units * scale_ + 0.5); }
    // A width in units, in whole pixels.
    double width(double units) const { return std::max(1.0, std::floor(units * scale_ + 0.5)); }

    void fill(double left, double top, double right, double bottom, int vgaIndex)
    {
        painter_.fillRect(QRectF(QPointF(at(left), at(top)), QPointF(at(right), at(bottom))),
                          QColor(colour(vgaIndex)));
    }

    // A line of text on the screen: its length in units, one line's width high.
    void textLine(double left, double top, double length, int vgaIndex)
    {
        painter_.fillRect(QRectF(at(left), at(top), at(left + length) - at(left), width(1)),
                          QColor(colour(vgaIndex)));
    }

    // A frame of lines one unit wide inside the box.
    void frame(double left, double top, double right, double bottom, int vgaIndex)
    {
        const QRectF outside(QPointF(at(left), at(top)), QPointF(at(right), at(bottom)));
        const double line = width(1);
        QPainterPath ring;
        ring.addRect(outside);
        ring.addRect(outside.adjusted(line, line, -line, -line));
        painter_.fillPath(ring, QColor(colour(vgaIndex)));
    }

    // A shape given in pixels of this size.
    void polygon(const QPolygonF &pixels, int vgaIndex)
    {
        QPainterPath path;
        path.addPolygon(pixels);
        path.closeSubpath();
        painter_.fillPath(path, QColor(colour(vgaIndex)));
    }

    // A shape given in units, each corner on the nearest pixel edge.
    void polygonAt(const QPolygonF &units, int vgaIndex)
    {
        QPolygonF pixels;
        for (const QPointF &corner : units)
            pixels << QPointF(at(corner.x()), at(corner.y()));
        polygon(pixels, vgaIndex);
    }

private:
    QPainter painter_;
    double scale_;
};

// The DOS screen: a grey bezel, black glass, a double frame of box-drawing
// lines and lines of text.
void paintScreen(Design &design)
{
    design.fill(0, 0, 20, 22, kBlack);
    design.frame(0, 0, 20, 22, kGrey);
    design.frame(2, 2, 18, 20, kGreen);
    design.frame(4, 4, 16, 18, kGreen);
    const struct { double top, left, length; } text[] = {
        {6, 6, 3}, {6, 10, 4}, {8, 6, 4}, {8, 11, 3}, {10, 6, 2}, {10, 9, 2},
        {12, 6, 5}, {14, 6, 3}, {14, 10, 1},
    };
    for (const auto &line : text)
        design.textLine(line.left, line.top, line.length, kLime);
}

// The Windows page: a shadow, a black outline with a folded corner, the
// letter Ж and a line of text.
void paintPage(Design &design)
{
    const double left = design.at(11), top = design.at(9), right = design.at(29), bottom = design.at(31);
    const double line = design.width(1);
    const double fold = right - design.at(24); // the folded corner's side
    const double foldTop = top + fold;
    const double diagonalInset = line * std::sqrt(2.0);

    design.fill(29, 15, 30, 31, kGrey);
    design.fill(12, 31, 30, 32, kGrey);
    design.polygon({{left, top}, {right - fold, top}, {right, foldTop}, {right, bottom}, {left, bottom}}, kBlack);
    design.polygon({{left + line, top + line},
                    {right - fold - diagonalInset + line, top + line},
                    {right - line, foldTop + diagonalInset - line},
                    {right - line, bottom - line},
                    {left + line, bottom - line}},
                   kWhite);
    // The fold: its edges in the outline's black, the back of the paper silver.
    design.polygon({{right - fold - line, top}, {right - fold, top}, {right, foldTop}, {right, foldTop + line},
                    {right - fold - line, foldTop + line}},
                   kBlack);
    design.polygon({{right - fold, top + diagonalInset}, {right - diagonalInset, foldTop}, {right - fold, foldTop}},
                   kSilver);

    // Ж: a stem, a bar across it and four slanting strokes, two units wide.
    const double stroke = design.width(2);
    const double stemLeft = design.at(19);
    design.polygon({{stemLeft, design.at(16)}, {stemLeft + stroke, design.at(16)},
                    {stemLeft + stroke, design.at(26)}, {stemLeft, design.at(26)}},
                   kNavy);
    const double barTop = design.at(20);
    design.polygon({{design.at(17), barTop}, {design.at(23), barTop}, {design.at(23), barTop + stroke},
                    {design.at(17), barTop + stroke}},
                   kNavy);
    const QPolygonF strokes[] = {
        {{12.5, 16}, {14.5, 16}, {18.5, 20}, {16.5, 20}},
        {{27.5, 16}, {25.5, 16}, {21.5, 20}, {23.5, 20}},
        {{16.5, 22}, {18.5, 22}, {14.5, 26}, {12.5, 26}},
        {{23.5, 22}, {21.5, 22}, {25.5, 26}, {27.5, 26}},
    };
    for (const QPolygonF &slant : strokes)
        design.polygonAt(slant, kNavy);
    design.textLine(14, 27, 12, kGrey);
}

// The arrow from the screen down and into the page, two units wide, its head
// centred on its shaft.
void paintArrow(Design &design)
{
    const double shaft = design.width(2);
    const double barLeft = design.at(2), shaftTop = design.at(26);
    design.polygon({{barLeft, design.at(22)}, {barLeft + shaft, design.at(22)}, {barLeft + shaft, shaftTop + shaft},
                    {barLeft, shaftTop + shaft}},
                   kRed);
    design.polygon({{barLeft, shaftTop}, {design.at(8), shaftTop}, {design.at(8), shaftTop + shaft},
                    {barLeft, shaftTop + shaft}},
                   kRed);
    const double middle = shaftTop + shaft / 2;
    const double base = design.at(7), reach = design.at(11) - base;
    design.polygon({{base, middle - reach}, {base + reach, middle}, {base, middle + reach}}, kRed);
}

QImage paintDesign(int size)
{
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        Design design(picture);
        paintScreen(design);
        paintArrow(design);
        paintPage(design);
    }
    return picture;
}

}  // namespace

QImage drawMainIcon()
{
    return drawPixelArt(kArt32);
}

QImage drawMainIconAt(int size)
{
    switch (size) {
    case 16: return drawPixelArt(kArt16);
    case 24: return drawPixelArt(kArt24);
    case 32: return drawMainIcon();
    }
    if (size < 48 || size > 256)
        throw std::invalid_argument("the icon is drawn at 16, 24, 32 or 48 to 256 pixels");
    return paintDesign(size);
}

}  // namespace kirilon
