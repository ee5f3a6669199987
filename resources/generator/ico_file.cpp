/*
 * Packs pictures into the bytes of one Windows icon file. Each picture is first checked and
 * encoded into its own byte array, because the directory at the front must give the size and
 * offset of data that comes after it. A sixteen-colour picture becomes a header, palette, XOR
 * bitmap and AND mask; a PNG picture goes through Qt's writer. The small append helpers lay down
 * every number outside the PNG data, and a failure at any step leaves by exception, so no partial
 * file is returned.
 */
#include "ico_file.h"

#include "vga_palette.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kirilon {
namespace {

constexpr int kHeaderSize = 6;
constexpr int kDirectoryEntrySize = 16;
constexpr int kBitmapInfoHeaderSize = 40;
constexpr int kBitsPerPixel = 4;

// Bitmap rows are padded to whole 32-bit words.
int rowBytes(int width, int bitsPerPixel)
{
    // Adding 31 before the division rounds up: 24 pixels at 4 bits are 96 bits, 127 / 32 = 3
    // words, 12 bytes; at 1 bit they take one word, 4 bytes.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

void appendU8(QByteArray &out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
}

// Low byte first, whatever the machine's own byte order: 0x1234 is stored as 34 12.
void appendU16(QByteArray &out, int value)
{
    appendU8(out, value);
    appendU8(out, value >> 8);
}

void appendU32(QByteArray &out, std::uint32_t value)
{
    appendU16(out, static_cast<int>(value & 0xFFFF));
    appendU16(out, static_cast<int>(value >> 16));
}

bool isTransparent(QRgb pixel)
{
    // Only alpha 0 counts. A half-transparent pixel goes on to the palette lookup, which accepts
    // opaque colours only.
    return qAlpha(pixel) == 0;
}

// Transparent pixels are black in the XOR bitmap, so that the screen shows
// through unchanged where the mask is set.
int xorIndexAt(const QImage &picture, int x, int y)
{
    const QRgb pixel = picture.pixel(x, y);
    return isTransparent(pixel) ? 0 : vgaIndexOf(pixel);
}

// imageBytes covers the two bitmaps with their row padding, but neither this header nor the
// palette.
void appendBitmapInfoHeader(QByteArray &out, int width, int height, int imageBytes)
{
    appendU32(out, kBitmapInfoHeaderSize);
    appendU32(out, static_cast<std::uint32_t>(width));
    appendU32(out, static_cast<std::uint32_t>(2 * height));  // XOR bitmap and AND mask together
    appendU16(out, 1);                                      // planes
    appendU16(out, kBitsPerPixel);
    appendU32(out, 0);                                      // BI_RGB, uncompressed
    appendU32(out, static_cast<std::uint32_t>(imageBytes));
    appendU32(out, 0);                                      // horizontal resolution
    appendU32(out, 0);                                      // vertical resolution
    appendU32(out, 0);                                      // colours used: all 16
    appendU32(out, 0);                                      // important colours: all
}

void appendPalette(QByteArray &out)
{
    // Entries are stored blue, green, red and a zero byte. Their order must agree with the indices
    // from vgaIndexOf, since the XOR bitmap holds nothing but those indices.
    for (const QRgb colour : vgaPalette()) {
        appendU8(out, qBlue(colour));
        appendU8(out, qGreen(colour));
        appendU8(out, qRed(colour));
        appendU8(out, 0);
    }
}

// Both bitmaps are stored bottom row first; the leftmost pixel takes the
// highest bits of its byte.
void appendXorBitmap(QByteArray &out, const QImage &picture)
{
    const int stride = rowBytes(picture.width(), kBitsPerPixel);
    for (int y = picture.height() - 1; y >= 0; --y) {
        // Starting from zeros lets each pixel be OR-ed in and leaves the padding zero.
        QByteArray row(stride, '\0');
        for (int x = 0; x < picture.width(); ++x) {
            // Two pixels share a byte: x = 4 goes to the high half of byte 2, x = 5 to its low
            // half.
            const int shift = x % 2 == 0 ? 4 : 0;
            row[x / 2] = static_cast<char>(row[x / 2] | (xorIndexAt(picture, x, y) << shift));
        }
        out.append(row);
    }
}

void appendAndMask(QByteArray &out, const QImage &picture)
{
    // The mask has its own, shorter stride: 16 pixels need 2 bytes but take 4. A pixel at x = 10
    // sets bit 0x20 of byte 1.
    const int stride = rowBytes(picture.width(), 1);
    for (int y = picture.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < picture.width(); ++x) {
            if (isTransparent(picture.pixel(x, y)))
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
}


QByteArray sixteenColourBitmap(const QImage &picture)
{
    // For 32 x 32 pixels this is (16 + 4) * 32 = 640 bytes; with 40 for the header and 64 for the
    // palette the whole image takes 744.
    const int bitmapBytes = (rowBytes(picture.width(), kBitsPerPixel) + rowBytes(picture.width(), 1)) * picture.height();
    QByteArray out;
    appendBitmapInfoHeader(out, picture.width(), picture.height(), bitmapBytes);
    appendPalette(out);
    appendXorBitmap(out, picture);
    appendAndMask(out, picture);
    return out;
}

QByteArray pngImage(const QImage &picture)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // Converting first gives the PNG an alpha channel and the 32 bits per pixel that the directory
    // entry declares.
    if (!picture.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
        throw std::runtime_error("cannot encode an icon image as PNG");
    return out;
}

}  // namespace

QByteArray encodeIco(const std::vector<IcoImage> &images)
{
    // Runs parallel to images: stored[i] holds the bytes of images[i], which the directory loop
    // relies on.
    std::vector<QByteArray> stored;
    for (const IcoImage &image : images) {
        const int width = image.picture.width();
        const int height = image.picture.height();
        if (width < 1 || width > 256 || height < 1 || height > 256)
            throw std::invalid_argument("an icon image is 1 to 256 pixels wide and high");
        stored.push_back(image.encoding == IcoEncoding::SixteenColours ? sixteenColourBitmap(image.picture)
                                                                       : pngImage(image.picture));
    }

    QByteArray out;
    appendU16(out, 0);  // reserved
    appendU16(out, 1);  // resource type: icon
    // An empty list gives a file of just these six bytes.
    appendU16(out, static_cast<int>(images.size()));

    // Offsets count from the start of the file. With five images the first lies at 6 + 5 * 16 =
    // 86; if it takes 744 bytes, the second lies at 830.
    std::uint32_t offset = kHeaderSize + kDirectoryEntrySize * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const QImage &picture = images[i].picture;
        const bool sixteen = images[i].encoding == IcoEncoding::SixteenColours;
        // The field is one byte, so 0 stands for 256; the range check above keeps a real 0 from
        // being mistaken for it.
        appendU8(out, picture.width() == 256 ? 0 : picture.width());
        appendU8(out, picture.height() == 256 ? 0 : picture.height());
        appendU8(out, sixteen ? 16 : 0);  // colours in the palette; 0 for none
        appendU8(out, 0);                 // reserved
        appendU16(out, 1);                // planes
        appendU16(out, sixteen ? kBitsPerPixel : 32);
        appendU32(out, static_cast<std::uint32_t>(stored[i].size()));
        appendU32(out, offset);
        offset += static_cast<std::uint32_t>(stored[i].size());
    }
    // Must follow the directory's order without gaps, or the offsets would point at the wrong
    // data.
    for (const QByteArray &bytes : stored)
        out.append(bytes);
    return out;
}

}  // namespace kirilon
