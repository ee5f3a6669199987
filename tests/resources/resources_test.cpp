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
#include <cstdint>

namespace {

constexpr auto kIconPath = ":/icons/mainicon.ico";
constexpr auto kIconPngPath = ":/icons/mainicon.png";
constexpr auto kAboutPath = ":/pictures/about.png";
// The sizes of the desktop's icon theme besides the icon's own 32.
constexpr std::array kScaledIconSizes = {16, 24, 48, 64, 128, 256};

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
    void icoFileHoldsOneFourBitImage();
    void iconPngIsTheSamePicture();
    void aboutPictureIsOpaqueRgb();
    void scaledIconsCopyTheIconPixelForPixel_data();
    void scaledIconsCopyTheIconPixelForPixel();
    void scaledIconsAtMultiplesAreBlocksOfEachPixel_data();
    void scaledIconsAtMultiplesAreBlocksOfEachPixel();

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

void ResourcesTest::icoFileHoldsOneFourBitImage()
{
    const QByteArray ico = readAll(kIconPath);
    constexpr int kImageOffset = 6 + 16;
    constexpr int kImageBytes = 40 + 16 * 4 + 32 * 16 + 32 * 4;
    QCOMPARE(ico.size(), kImageOffset + kImageBytes);

    QCOMPARE(u16At(ico, 0), 0);  // reserved
    QCOMPARE(u16At(ico, 2), 1);  // an icon, not a cursor
    QCOMPARE(u16At(ico, 4), 1);  // one image
    QCOMPARE(u8At(ico, 6), 32);
    QCOMPARE(u8At(ico, 7), 32);
    QCOMPARE(u8At(ico, 8), 16);  // colours
    QCOMPARE(u16At(ico, 12), 4);  // bits per pixel
    QCOMPARE(u32At(ico, 14), std::uint32_t{kImageBytes});
    QCOMPARE(u32At(ico, 18), std::uint32_t{kImageOffset});

    QCOMPARE(u32At(ico, kImageOffset), 40u);       // BITMAPINFOHEADER
    QCOMPARE(u32At(ico, kImageOffset + 4), 32u);   // width
    QCOMPARE(u32At(ico, kImageOffset + 8), 64u);   // XOR bitmap and AND mask
    QCOMPARE(u16At(ico, kImageOffset + 14), 4);    // bits per pixel
    QCOMPARE(u32At(ico, kImageOffset + 16), 0u);   // uncompressed

    for (int index = 0; index < 16; ++index) {
        const int entry = kImageOffset + 40 + 4 * index;
        const QRgb colour = qRgb(u8At(ico, entry + 2), u8At(ico, entry + 1), u8At(ico, entry));
        QCOMPARE(colour & 0xFFFFFF, kVgaPalette[index]);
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

void ResourcesTest::scaledIconsCopyTheIconPixelForPixel_data()
{
    QTest::addColumn<int>("size");
    for (const int size : kScaledIconSizes)
        QTest::addRow("%d px", size) << size;
}

// Each pixel is the icon's pixel under its top-left corner, never a blend:
// the sizes the desktop shows keep the 16 colours and the hard mask.
void ResourcesTest::scaledIconsCopyTheIconPixelForPixel()
{
    QFETCH(int, size);
    const QImage icon = QImage(kIconPngPath).convertToFormat(QImage::Format_ARGB32);
    const QImage scaled = QImage(scaledIconPath(size)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(scaled.size(), QSize(size, size));
    QCOMPARE(censusOf(scaled).partial, 0);
    QVERIFY(censusOf(scaled).opaqueColours.size() <= 16);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            QVERIFY2(scaled.pixel(x, y) == icon.pixel(x * 32 / size, y * 32 / size),
                     qPrintable(QString("pixel %1, %2").arg(x).arg(y)));
}

void ResourcesTest::scaledIconsAtMultiplesAreBlocksOfEachPixel_data()
{
    QTest::addColumn<int>("size");
    for (const int size : kScaledIconSizes)
        if (size % 32 == 0)
            QTest::addRow("%d px", size) << size;
}

// The same pictures as Qt's own unsmoothed scaling draws them.
void ResourcesTest::scaledIconsAtMultiplesAreBlocksOfEachPixel()
{
    QFETCH(int, size);
    const QImage icon = QImage(kIconPngPath).convertToFormat(QImage::Format_ARGB32);
    const QImage scaled = QImage(scaledIconPath(size)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(scaled, icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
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
