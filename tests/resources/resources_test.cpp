#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr auto kIconPath = ":/icons/mainicon.ico";
constexpr auto kIconPngPath = ":/icons/mainicon.png";
constexpr auto kAboutPath = ":/pictures/about.png";
// The sizes of the desktop's icon theme besides the icon's own 32.
constexpr std::array kScaledIconSizes = {16, 24, 48, 64, 128, 256};
// The images of the icon file, in their order: the declared picture first.
constexpr std::array kIcoSizes = {32, 16, 24, 48, 256};

QString scaledIconPath(int size)
{
    return QString(":/icons/mainicon-%1.png").arg(size);
}

// The standard 16-colour palette of Windows icons, in index order.
constexpr std::array<QRgb, 16> kVgaPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

int u8At(const QByteArray &bytes, int offset)
{
    return static_cast<unsigned char>(bytes.at(offset));
}

int u16At(const QByteArray &bytes, int offset)
{
    return u8At(bytes, offset) | u8At(bytes, offset + 1) << 8;
}

std::uint32_t u32At(const QByteArray &bytes, int offset)
{
    return static_cast<std::uint32_t>(u16At(bytes, offset)) | static_cast<std::uint32_t>(u16At(bytes, offset + 2)) << 16;
}

struct PixelCensus {
    int transparent = 0;
    int opaque = 0;
    int partial = 0;
    QSet<QRgb> opaqueColours;
};

PixelCensus censusOf(const QImage &image)
{
    PixelCensus census;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                ++census.transparent;
            } else if (qAlpha(pixel) == 255) {
                ++census.opaque;
                census.opaqueColours.insert(pixel);
            } else {
                ++census.partial;
            }
        }
    }
    return census;
}

void verifyMaskedSixteenColours(const QImage &icon)
{
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.hasAlphaChannel());
    const PixelCensus census = censusOf(icon);
    QCOMPARE(census.partial, 0);
    QVERIFY2(census.transparent > 0, "the mask leaves no pixel transparent");
    QVERIFY2(census.opaque > 0, "the mask leaves no pixel opaque");
    QVERIFY(census.opaqueColours.size() <= 16);
    for (const QRgb colour : census.opaqueColours)
        QVERIFY2(std::find(kVgaPalette.begin(), kVgaPalette.end(), colour & 0xFFFFFF) != kVgaPalette.end(),
                 qPrintable(QColor(colour).name() + " is not a colour of the 16-colour palette"));
}

}  // namespace

class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void iconReadsAsMaskedSixteenColours();
    void iconLoadsThroughQIcon();
    void icoFileHoldsEachSizeWithTheDeclaredPictureFirst();
    void icoImagesAreTheDrawnSizes();
    void iconPngIsTheSamePicture();
    void aboutPictureIsOpaqueRgb();
    void smallIconsAreSixteenColoursWithLinesOnePixelWide_data();
    void smallIconsAreSixteenColoursWithLinesOnePixelWide();
    void largeIconsAreDrawnAtTheirOwnSize_data();
    void largeIconsAreDrawnAtTheirOwnSize();
    void largeIconsHaveFrameLinesOfOneWidth_data();
    void largeIconsHaveFrameLinesOfOneWidth();

    void generatorRedrawsTheCommittedFiles_data();
    void generatorRedrawsTheCommittedFiles();

private:
    QTemporaryDir generated_;
};

void ResourcesTest::initTestCase()
{
    QVERIFY(generated_.isValid());
    QProcess generator;
    generator.start(KIRILON_PICTURE_GENERATOR, {generated_.path()});
    QVERIFY(generator.waitForFinished(60000));
    QVERIFY2(generator.exitStatus() == QProcess::NormalExit && generator.exitCode() == 0,
             generator.readAllStandardError().constData());
}

void ResourcesTest::iconReadsAsMaskedSixteenColours()
{
    QImageReader reader(kIconPath);
    QCOMPARE(reader.format(), QByteArray("ico"));
    const QImage icon = reader.read();
    QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
    verifyMaskedSixteenColours(icon);
}

void ResourcesTest::iconLoadsThroughQIcon()
{
    const QIcon icon(kIconPath);
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    verifyMaskedSixteenColours(icon.pixmap(QSize(32, 32)).toImage());
}

// The directory names five images; the first, the declared 32 x 32 picture,
// and the 16 and 24 pixel ones are 16-colour bitmaps with a mask, the 48 and
// 256 pixel ones PNG images, each where its entry says it is.
void ResourcesTest::icoFileHoldsEachSizeWithTheDeclaredPictureFirst()
{
    const QByteArray ico = readAll(kIconPath);
    QCOMPARE(u16At(ico, 0), 0);  // reserved
    QCOMPARE(u16At(ico, 2), 1);  // an icon, not a cursor
    QCOMPARE(u16At(ico, 4), int(kIcoSizes.size()));

    std::uint32_t expectedOffset = 6 + 16 * kIcoSizes.size();
    for (std::size_t image = 0; image < kIcoSizes.size(); ++image) {
        const int entry = 6 + 16 * int(image);
        const int size = kIcoSizes[image];
        const bool sixteenColours = size <= 32;
        QCOMPARE(u8At(ico, entry), size % 256);
        QCOMPARE(u8At(ico, entry + 1), size % 256);
        QCOMPARE(u8At(ico, entry + 2), sixteenColours ? 16 : 0);
        QCOMPARE(u16At(ico, entry + 6), sixteenColours ? 4 : 32);
        const std::uint32_t bytes = u32At(ico, entry + 8);
        const std::uint32_t offset = u32At(ico, entry + 12);
        QCOMPARE(offset, expectedOffset);
        expectedOffset += bytes;
        const int at = int(offset);
        if (sixteenColours) {
            QCOMPARE(bytes, std::uint32_t(40 + 16 * 4 + size * (size / 2) + size * ((size + 31) / 32 * 4)));
            QCOMPARE(u32At(ico, at), 40u);                      // BITMAPINFOHEADER
            QCOMPARE(u32At(ico, at + 4), std::uint32_t(size));  // width
            QCOMPARE(u32At(ico, at + 8), std::uint32_t(2 * size)); // XOR bitmap and AND mask
            QCOMPARE(u16At(ico, at + 14), 4);                   // bits per pixel
            QCOMPARE(u32At(ico, at + 16), 0u);                  // uncompressed
            for (int index = 0; index < 16; ++index) {
                const int colourAt = at + 40 + 4 * index;
                const QRgb colour = qRgb(u8At(ico, colourAt + 2), u8At(ico, colourAt + 1), u8At(ico, colourAt));
                QCOMPARE(colour & 0xFFFFFF, kVgaPalette[index]);
            }
        } else {
            QVERIFY(ico.mid(at, 8) == QByteArray("\x89PNG\r\n\x1a\n"));
        }
    }
    QCOMPARE(std::uint32_t(ico.size()), expectedOffset);
}

// Each image of the icon file is the picture drawn at its size, the same
// one the desktop's icon theme gets.
void ResourcesTest::icoImagesAreTheDrawnSizes()
{
    QImageReader reader(kIconPath);
    for (const int size : kIcoSizes) {
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(size, size));
        const QString drawn = size == 32 ? QString(kIconPngPath) : scaledIconPath(size);
        QCOMPARE(image, QImage(drawn).convertToFormat(QImage::Format_ARGB32));
        reader.jumpToNextImage();
    }
}

void ResourcesTest::iconPngIsTheSamePicture()
{
    const QImage fromIco = QImage(kIconPath).convertToFormat(QImage::Format_ARGB32);
    const QImage fromPng = QImage(kIconPngPath).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!fromIco.isNull());
    QCOMPARE(fromPng, fromIco);
}

void ResourcesTest::aboutPictureIsOpaqueRgb()
{
    const QImage picture(kAboutPath);
    QCOMPARE(picture.size(), QSize(129, 209));
    QVERIFY(!picture.hasAlphaChannel());

    // IHDR: bit depth 8, colour type 2 (RGB, no palette, no alpha).
    const QByteArray png = readAll(kAboutPath);
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(u8At(png, 24), 8);
    QCOMPARE(u8At(png, 25), 2);
}

void ResourcesTest::smallIconsAreSixteenColoursWithLinesOnePixelWide_data()
{
    QTest::addColumn<int>("size");
    QTest::addRow("16 px") << 16;
    QTest::addRow("24 px") << 24;
}

// Drawn pixel by pixel in the icon's 16 colours and hard mask. Every line of
// the picture (the frames, the text, the outline's fold, the letter, the
// page's line and shadow) is one pixel wide: no 2 x 2 block of pixels shares
// a line's colour, as one does wherever a scaled picture doubles a line.
void ResourcesTest::smallIconsAreSixteenColoursWithLinesOnePixelWide()
{
    QFETCH(int, size);
    const QImage icon = QImage(scaledIconPath(size)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));
    const PixelCensus census = censusOf(icon);
    QCOMPARE(census.partial, 0);
    QVERIFY(census.transparent > 0);
    for (const QRgb colour : census.opaqueColours)
        QVERIFY2(std::find(kVgaPalette.begin(), kVgaPalette.end(), colour & 0xFFFFFF) != kVgaPalette.end(),
                 qPrintable(QColor(colour).name()));
    // Green frames, lime text, navy letter, grey bezel, line and shadow.
    const QSet<QRgb> lineColours = {0xFF008000, 0xFF00FF00, 0xFF000080, 0xFF808080};
    for (int y = 0; y + 1 < size; ++y) {
        for (int x = 0; x + 1 < size; ++x) {
            const QRgb pixel = icon.pixel(x, y);
            if (lineColours.contains(pixel) && icon.pixel(x + 1, y) == pixel && icon.pixel(x, y + 1) == pixel
                && icon.pixel(x + 1, y + 1) == pixel)
                QFAIL(qPrintable(QString("a line two pixels wide at %1, %2").arg(x).arg(y)));
        }
    }
    // Every element of the picture is there.
    for (const QRgb colour : {0xFF008000u, 0xFF00FF00u, 0xFF000080u, 0xFF808080u, 0xFFFF0000u, 0xFFFFFFFFu,
                              0xFFC0C0C0u, 0xFF000000u})
        QVERIFY2(census.opaqueColours.contains(colour), qPrintable(QColor(colour).name()));
}

void ResourcesTest::largeIconsAreDrawnAtTheirOwnSize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : kScaledIconSizes)
        if (size >= 48)
            QTest::addRow("%d px", size) << size;
}

// Not the 32 x 32 picture scaled: its slanting edges are smoothed (colours
// between the palette's, which no pixel copy has), yet reduced to 32 pixels
// it is the same picture, pixel for pixel within a small blend.
void ResourcesTest::largeIconsAreDrawnAtTheirOwnSize()
{
    QFETCH(int, size);
    const QImage icon = QImage(kIconPngPath).convertToFormat(QImage::Format_ARGB32);
    const QImage large = QImage(scaledIconPath(size)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(large.size(), QSize(size, size));
    QVERIFY(large != icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    int blended = 0;
    for (const QRgb colour : censusOf(large).opaqueColours)
        blended += std::find(kVgaPalette.begin(), kVgaPalette.end(), colour & 0xFFFFFF) == kVgaPalette.end();
    QVERIFY2(blended > 0, "no smoothed edge");

    const QImage reduced = large.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32);
    qint64 difference = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb a = reduced.pixel(x, y), b = icon.pixel(x, y);
            difference += qAbs(qRed(a) * qAlpha(a) - qRed(b) * qAlpha(b)) / 255
                          + qAbs(qGreen(a) * qAlpha(a) - qGreen(b) * qAlpha(b)) / 255
                          + qAbs(qBlue(a) * qAlpha(a) - qBlue(b) * qAlpha(b)) / 255
                          + qAbs(qAlpha(a) - qAlpha(b));
        }
    }
    const double perChannel = double(difference) / (32 * 32 * 4);
    qInfo("%d px: %.1f per channel", size, perChannel);
    QVERIFY2(perChannel < 20, qPrintable(QString("differs from the 32 px picture by %1 per channel").arg(perChannel)));
}

void ResourcesTest::largeIconsHaveFrameLinesOfOneWidth_data()
{
    largeIconsAreDrawnAtTheirOwnSize_data();
}

// Across the screen's left side, half way down: the grey bezel, then the two
// green frame lines, each with black glass before it. All three lines are as
// wide as each other, and so are the two gaps between them.
void ResourcesTest::largeIconsHaveFrameLinesOfOneWidth()
{
    QFETCH(int, size);
    const QImage large = QImage(scaledIconPath(size)).convertToFormat(QImage::Format_ARGB32);
    const int y = size * 11 / 32;
    std::vector<std::pair<QRgb, int>> runs;
    for (int x = 0; x < size / 4; ++x) {
        const QRgb pixel = large.pixel(x, y);
        if (!runs.empty() && runs.back().first == pixel)
            ++runs.back().second;
        else
            runs.emplace_back(pixel, 1);
    }
    QVERIFY(runs.size() >= 5);
    const std::vector<QRgb> colours = {0xFF808080, 0xFF000000, 0xFF008000, 0xFF000000, 0xFF008000};
    for (std::size_t i = 0; i < colours.size(); ++i)
        QCOMPARE(QColor(runs[i].first), QColor(colours[i]));
    QCOMPARE(runs[2].second, runs[0].second);
    QCOMPARE(runs[4].second, runs[0].second);
    QCOMPARE(runs[3].second, runs[1].second);
    QCOMPARE(runs[0].second, int(std::lround(size / 32.0)));
}

void ResourcesTest::generatorRedrawsTheCommittedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addRow("icon") << "icons/mainicon.ico";
    QTest::addRow("icon as png") << "icons/mainicon.png";
    for (const int size : kScaledIconSizes)
        QTest::addRow("icon at %d px", size) << QString("icons/mainicon-%1.png").arg(size);
    QTest::addRow("about picture") << "pictures/about.png";
}

void ResourcesTest::generatorRedrawsTheCommittedFiles()
{
    QFETCH(QString, file);
    const QByteArray drawn = readAll(generated_.filePath(file));
    QVERIFY2(!drawn.isEmpty(), "the generator wrote nothing");
    QVERIFY2(drawn == readAll(KIRILON_RESOURCES_SOURCE_DIR "/" + file),
             "the committed file differs from the generator's: rebuild the target regenerate-pictures");
    QVERIFY2(drawn == readAll(":/" + file), "the program's resource differs from the generator's");
}

QTEST_MAIN(ResourcesTest)
#include "resources_test.moc"
