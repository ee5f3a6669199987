// Draws Kirilon's built-in pictures and writes them below a folder:
//   kirilon_picture_generator <folder>
// gives <folder>/icons/mainicon.ico, <folder>/icons/mainicon.png (32 x 32),
// <folder>/icons/mainicon-N.png for the other sizes of the desktop's icon
// theme and <folder>/pictures/about.png. The icon file holds the 32-pixel
// picture first, then 16, 24, 48 and 256 pixels. The same program always
// writes the same bytes.

#include "about_picture.h"
#include "ico_file.h"
#include "main_icon.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // A short write counts as a failure too. The flush brings out errors in bytes still buffered
    // while they can be reported; closing in the destructor would lose them.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

void writePng(const QString &path, const QImage &image)
{
    // QImage::save returns only a bool, so the message can name the path but not the cause.
    if (!image.save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
}

void makeFolder(const QDir &root, const QString &name)
{
    // mkpath also creates missing parents, the output folder included, and succeeds when the
    // folder already exists.
    if (!root.mkpath(name))
        throw std::runtime_error("cannot create " + root.filePath(name).toStdString());
}

}  // namespace

int main(int argc, char *argv[])
{
    // Exit status 2 means wrong usage, 1 a failure while drawing or writing, and 0 that everything
    // was written.
    if (argc != 2) {
        std::fputs("usage: kirilon_picture_generator <output folder>\n", stderr);
        return 2;
    }
    try {
        const QDir root(QString::fromLocal8Bit(argv[1]));
        // Both folders must exist before the first write, since neither QFile nor QImage::save
        // creates them.
        makeFolder(root, "icons");
        makeFolder(root, "pictures");

        using kirilon::IcoEncoding;
        const QImage icon = kirilon::drawMainIcon();
        // The 32, 16 and 24 pixel pictures are pixel art in palette colours, so they fit the
        // sixteen-colour form. The 48 and 256 pixel ones have smoothed edges, whose blended
        // colours that form would reject with an exception.
        writeBytes(root.filePath("icons/mainicon.ico"),
                   kirilon::encodeIco({{icon, IcoEncoding::SixteenColours},
                                       {kirilon::drawMainIconAt(16), IcoEncoding::SixteenColours},
                                       {kirilon::drawMainIconAt(24), IcoEncoding::SixteenColours},
                                       {kirilon::drawMainIconAt(48), IcoEncoding::Png},
                                       {kirilon::drawMainIconAt(256), IcoEncoding::Png}}));
        writePng(root.filePath("icons/mainicon.png"), icon);
        // kMainIconSizes leaves out 32, which the line above has written under the name without a
        // number.
        for (const int size : kirilon::kMainIconSizes)
            writePng(root.filePath(QString("icons/mainicon-%1.png").arg(size)), kirilon::drawMainIconAt(size));
        writePng(root.filePath("pictures/about.png"), kirilon::drawAboutPicture());
    } catch (const std::exception &failure) {
        // Files written before the failure stay in place.
        std::fprintf(stderr, "kirilon_picture_generator: %s\n", failure.what());
        return 1;
    }
    return 0;
}
