/*
 * Paints a small picture from top to bottom: a report on a text-mode screen, an arrow labelled 866
 * and 1251, and the same report in a Windows window. Fixed rectangles place the three parts, and
 * further positions are worked out from them in whole pixels, without scaling. Each part is
 * painted straight onto the shared image, back to front: shadow, then panel, then edges and text.
 * The background has to come first, since the shadows darken the pixels they find.
 */
#include "about_picture.h"

#include "pixel_font.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <array>
#include <string_view>

namespace kirilon {
namespace {

constexpr int kWidth = 129;
constexpr int kHeight = 209;

// The screen and the window both span x 6 to 122, which leaves six pixels on either side of the
// 129. Below, the window ends at y 202, six short of the last row, 208.
constexpr QRect kScreen(6, 6, 117, 89);
constexpr QRect kArrowArea(0, 95, kWidth, 31);
constexpr QRect kWindow(6, 127, 117, 76);

// The report as the DOS screen shows it, one character per text cell.
constexpr std::array<std::u16string_view, 9> kDosReport = {
    u"╔════════════════╗",
    u"║ ОТЧЁТ ЗА 1998  ║",
    u"╠═════╤══════════╣",
    u"║ КОД │  СУММА   ║",
    u"╟─────┼──────────╢",
    u"║   1 │     1251 ║",
    u"║   2 │      866 ║",
    u"║   3 │     2117 ║",
    u"╚═════╧══════════╝",
};

struct ReportLine {
    std::u16string_view code;
    std::u16string_view sum;
};

// The same figures as in kDosReport, kept in step by hand; the third sum is the total of the other
// two, 1251 + 866 = 2117.
constexpr std::array<ReportLine, 3> kReportLines = {{{u"1", u"1251"}, {u"2", u"866"}, {u"3", u"2117"}}};

// The colours of a CGA text screen.
constexpr QRgb kScreenBlack = qRgb(0x00, 0x00, 0x00);
constexpr QRgb kTextGreen = qRgb(0x00, 0xAA, 0x00);
constexpr QRgb kTextLightGreen = qRgb(0x55, 0xFF, 0x55);
constexpr QRgb kTextYellow = qRgb(0xFF, 0xFF, 0x55);
constexpr QRgb kTextGrey = qRgb(0xAA, 0xAA, 0xAA);

// The colours of a classic Windows window.
constexpr QRgb kFace = qRgb(0xC0, 0xC0, 0xC0);
constexpr QRgb kHighlight = qRgb(0xFF, 0xFF, 0xFF);
constexpr QRgb kShadow = qRgb(0x80, 0x80, 0x80);
constexpr QRgb kDarkShadow = qRgb(0x00, 0x00, 0x00);
constexpr QRgb kCaptionFrom = qRgb(0x00, 0x00, 0x80);
constexpr QRgb kCaptionTo = qRgb(0x10, 0x84, 0xD0);
constexpr QRgb kPaper = qRgb(0xFF, 0xFF, 0xFF);
constexpr QRgb kInk = qRgb(0x00, 0x00, 0x00);
constexpr QRgb kGridLine = qRgb(0xA0, 0xA0, 0xA0);
constexpr QRgb kHeaderFill = qRgb(0xE4, 0xE4, 0xE4);

constexpr QRgb kBackgroundTop = qRgb(0xEE, 0xF2, 0xF6);
constexpr QRgb kBackgroundBottom = qRgb(0xC8, 0xD4, 0xE0);

constexpr QRgb kArrowFill = qRgb(0xE0, 0x20, 0x20);
constexpr QRgb kArrowLight = qRgb(0xFF, 0x80, 0x70);
constexpr QRgb kArrowEdge = qRgb(0x80, 0x00, 0x00);
constexpr QRgb kLabelInk = qRgb(0x30, 0x38, 0x48);

// Integer blending keeps every run's pixels the same on any machine.
QRgb blend(QRgb from, QRgb to, int step, int steps)
{
    // Step 0 gives `from` and step `steps` gives `to` exactly, so callers pass the size less one;
    // `steps` must not be 0. Halfway down the background, red is 238 + (200 - 238) * 104 / 208 =
    // 219.
    const auto channel = [step, steps](int a, int b) { return a + (b - a) * step / steps; };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)),
                channel(qBlue(from), qBlue(to)));
}

QRgb darker(QRgb colour)
{
    return qRgb(qRed(colour) * 3 / 4, qGreen(colour) * 3 / 4, qBlue(colour) * 3 / 4);
}

void fill(QImage &image, const QRect &area, QRgb colour)
{
    // The painter lives for this statement only, so it has let go of the image before a caller
    // goes on to setPixel.
    QPainter(&image).fillRect(area, QColor(colour));
}

void drawBackground(QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        fill(image, QRect(0, y, image.width(), 1), blend(kBackgroundTop, kBackgroundBottom, y, image.height() - 1));
}

// A soft shadow to the lower right: the background, darkened.
void drawShadow(QImage &image, const QRect &area)
{
    // Must run before the panel is painted, and the shifted area must still lie inside the image,
    // as it does here with six pixels of margin.
    const QRect shadow = area.translated(2, 2);
    for (int y = shadow.top(); y <= shadow.bottom(); ++y) {
        for (int x = shadow.left(); x <= shadow.right(); ++x) {
            // Pixels under the panel are skipped, so what remains is a strip two pixels wide along
            // the right and bottom.
            if (!area.contains(x, y))
                image.setPixel(x, y, darker(image.pixel(x, y)));
        }
    }
}

// Edges of a 3-D frame: light at the top and left, dark at the bottom and right.
void drawEdge(QImage &image, const QRect &area, QRgb light, QRgb dark)
{
    fill(image, QRect(area.left(), area.top(), area.width(), 1), light);
    fill(image, QRect(area.left(), area.top(), 1, area.height()), light);
    // The dark sides come last and so take the two shared corners, top right and bottom left.
    fill(image, QRect(area.left(), area.bottom(), area.width(), 1), dark);
    fill(image, QRect(area.right(), area.top(), 1, area.height()), dark);
}

QRgb dosCellColour(int row, int column, char16_t character)
{
    // The frame characters of the report all lie in this Unicode range. They are tested before the
    // rows, so that the bars beside the title and the headings stay green.
    if (character >= u'─' && character <= u'╬')
        return kTextGreen;
    if (row == 1)
        return kTextYellow;
    if (row == 3)
        return kTextLightGreen;
    // The inner bar stands in column 6: the codes to its left are grey, the sums to its right
    // light green.
    return column < 6 ? kTextGrey : kTextLightGreen;
}

void drawDosScreen(QImage &image)
{
    drawShadow(image, kScreen);
    fill(image, kScreen, kScreenBlack);
    drawEdge(image, kScreen, qRgb(0x60, 0x60, 0x60), qRgb(0x30, 0x30, 0x30));

    // A double line runs one pixel into the first cell and leaves two pixels
    // of the last one free: one pixel more margin on the left than on the
    // right keeps the frame in the middle of the screen.
    const QPoint origin = kScreen.topLeft() + QPoint(1 + 4, 1 + 3);
    for (int row = 0; row < static_cast<int>(kDosReport.size()); ++row) {
        const std::u16string_view line = kDosReport[row];
        for (int column = 0; column < static_cast<int>(line.size()); ++column) {
            const QPoint cell = origin + QPoint(column * kPixelCellWidth, row * kPixelCellHeight);
            // Drawn one character at a time, since the colour can change from cell to cell.
            drawPixelText(image, cell, line.substr(column, 1), dosCellColour(row, column, line[column]));
        }
    }
}

// A thick arrow pointing down, lit from the upper left.
void drawArrow(QImage &image)
{
    const int centre = kWidth / 2;
    const int top = kArrowArea.top() + 3;
    constexpr int shaftHalf = 5;
    constexpr int shaftLength = 12;
    constexpr int headHalf = 13;

    for (int row = 0; row < shaftLength + headHalf; ++row) {
        // The shaft is 2 * 5 + 1 = 11 pixels wide. The head starts at 27 and loses one pixel on
        // each side per row, down to a tip 3 wide in row 24.
        const int half = row < shaftLength ? shaftHalf : headHalf - (row - shaftLength);
        const int y = top + row;
        fill(image, QRect(centre - half, y, 2 * half + 1, 1), kArrowFill);
        image.setPixel(centre - half, y, kArrowEdge);
        image.setPixel(centre + half, y, kArrowEdge);
        // In the last two rows the lit pixel would crowd the tip, where at most three pixels lie
        // between the edges.
        if (half > 2)
            image.setPixel(centre - half + 1, y, kArrowLight);
    }
    // The loop outlines only the sides. These rows close the top of the shaft and the two
    // shoulders of the head, and come after the loop because it would fill over them.
    fill(image, QRect(centre - shaftHalf, top, 2 * shaftHalf + 1, 1), kArrowEdge);
    fill(image, QRect(centre - headHalf, top + shaftLength, headHalf - shaftHalf, 1), kArrowEdge);
    fill(image, QRect(centre + shaftHalf + 1, top + shaftLength, headHalf - shaftHalf, 1), kArrowEdge);

    const int labelTop = top + 6;
    drawPixelText(image, QPoint(centre - headHalf - 4 - pixelTextWidth(u"866"), labelTop), u"866", kLabelInk);
    // Four columns stay free on both sides of the head, which spans x 51 to 77: the left label's
    // box ends at 46 and this one starts at 82. Hence 4 there and 5 here.
    drawPixelText(image, QPoint(centre + headHalf + 5, labelTop), u"1251", kLabelInk);
}

void drawWindowFrame(QImage &image)
{
    drawShadow(image, kWindow);
    fill(image, kWindow, kFace);
    // Two nested rings make the raised look: the outer one shows only its dark sides, as its light
    // colour is that of the face, and the inner one adds the highlight and the grey shadow.
    drawEdge(image, kWindow, kFace, kDarkShadow);
    drawEdge(image, kWindow.adjusted(1, 1, -1, -1), kHighlight, kShadow);
}

QRect captionArea()
{
    // Three pixels in from the window's edge: two for the rings of the frame and one of plain
    // face.
    return QRect(kWindow.left() + 3, kWindow.top() + 3, kWindow.width() - 6, 11);
}

void drawCaption(QImage &image)
{
    const QRect caption = captionArea();
    for (int x = 0; x < caption.width(); ++x)
        fill(image, QRect(caption.left() + x, caption.top(), 1, caption.height()),
             blend(kCaptionFrom, kCaptionTo, x, caption.width() - 1));
    drawPixelText(image, caption.topLeft() + QPoint(3, 0), u"Отчёт", kPaper);

    // The close button, a small raised square with a cross.
    const QRect button(caption.right() - 10, caption.top() + 2, 9, 7);
    fill(image, button, kFace);
    drawEdge(image, button, kHighlight, kDarkShadow);
    // Both strokes cross at i = 1, in the middle of the 9 by 7 button, and make a cross of 3 by 3
    // pixels.
    for (int i = 0; i < 3; ++i) {
        image.setPixel(button.left() + 3 + i, button.top() + 2 + i, kInk);
        image.setPixel(button.left() + 5 - i, button.top() + 2 + i, kInk);
    }
}

QRect clientArea()
{
    const QRect caption = captionArea();
    // One row of face stays free above and below: the caption ends at y 140, so the client area
    // runs from 142 to 199, and the frame's rings take 201 and 202.
    return QRect(caption.left(), caption.bottom() + 2, caption.width(), kWindow.bottom() - 3 - caption.bottom() - 1);
}

void drawRightAligned(QImage &image, const QRect &cell, std::u16string_view text)
{
    // The text's box ends two pixels before the cell's right edge. The + 1 is there because
    // right() is the last column inside the cell, not the one after it.
    drawPixelText(image, QPoint(cell.right() - 2 - pixelTextWidth(text) + 1, cell.top() + 1), text, kInk);
}

void drawReportTable(QImage &image, const QRect &table)
{
    constexpr int rowHeight = 10;
    const int split = table.left() + 30;
    const QRect header(table.left(), table.top(), table.width(), rowHeight);
    fill(image, header, kHeaderFill);
    drawPixelText(image, QPoint(table.left() + 4, table.top() + 1), u"Код", kInk);
    drawPixelText(image, QPoint(split + (table.right() - split - pixelTextWidth(u"Сумма")) / 2 + 1, table.top() + 1),
                  u"Сумма", kInk);

    for (int row = 0; row < static_cast<int>(kReportLines.size()); ++row) {
        const int top = table.top() + (row + 1) * rowHeight;
        // The cell stops one column short of the grid line at `split`, so the gap after the digits
        // is measured from the line.
        drawRightAligned(image, QRect(table.left(), top, split - table.left(), rowHeight), kReportLines[row].code);
        drawRightAligned(image, QRect(split, top, table.right() - split, rowHeight), kReportLines[row].sum);
    }

    const int rows = static_cast<int>(kReportLines.size()) + 1;
    // Grid lines come after the header fill, which would cover them. Four rows need five lines,
    // and the extra pixel of height below lets the vertical ones reach the last.
    for (int row = 0; row <= rows; ++row)
        fill(image, QRect(table.left(), table.top() + row * rowHeight, table.width(), 1), kGridLine);
    for (const int x : {table.left(), split, table.right()})
        fill(image, QRect(x, table.top(), 1, rows * rowHeight + 1), kGridLine);
}

void drawWindowsPage(QImage &image)
{
    drawWindowFrame(image);
    drawCaption(image);

    const QRect client = clientArea();
    fill(image, client, kPaper);
    // Light and dark change places compared with the window frame, so the page looks sunken.
    drawEdge(image, client, kShadow, kHighlight);

    const std::u16string_view title = u"Отчёт за 1998 г.";
    drawPixelText(image, QPoint(client.left() + (client.width() - pixelTextWidth(title)) / 2 + 1, client.top() + 2),
                  title, kInk);
    // The height is four rows of ten pixels and the closing line, 41. Another report line needs
    // ten more here, and a taller window, since only two rows of paper are left below.
    drawReportTable(image, QRect(client.left() + 6, client.top() + 14, client.width() - 12, 41));
}

}  // namespace

QImage drawAboutPicture()
{
    // A new QImage holds undefined pixels; the background sets every one of them before anything
    // reads them back.
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    drawBackground(picture);
    drawDosScreen(picture);
    drawArrow(picture);
    drawWindowsPage(picture);
    return picture;
}

}  // namespace kirilon
