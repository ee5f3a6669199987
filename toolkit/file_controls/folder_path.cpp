/*
 * Answers questions about paths from their text alone, without asking the disk. The Q_OS_WIN
 * branches decide at compile time whether letter case counts and what a root looks like; elsewhere
 * paths are compared byte by byte.
 */
#include "folder_path.h"

#include "io/platform_path.h"

#include <QDir>
#include <QFile>

namespace kirilon {

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity fileNameCase = Qt::CaseInsensitive;

// Decoding to QString first lets the comparison ignore case in letters outside ASCII, which bytes
// alone would not allow.
QString Text(const std::string &path)
{
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}
#endif

} // namespace

bool SameFileName(const std::string &a, const std::string &b)
{
#ifdef Q_OS_WIN
    return Text(a).compare(Text(b), fileNameCase) == 0;
#else
    return a == b;
#endif
}

bool FolderHolds(const std::string &root, const std::string &folder)
{
    // Both end in a separator, so that "/media/usb/" is no prefix of
    // "/media/usb2/" and a share's root "\\server\share\" holds "\\server\share".
    const char separator = PathSeparator();
    const auto closed = [separator](const std::string &path) {
        return path.ends_with(separator) ? path : path + separator;
    };
#ifdef Q_OS_WIN
    return Text(closed(folder)).startsWith(Text(closed(root)), fileNameCase);
#else
    return closed(folder).starts_with(closed(root));
#endif
}

std::string RootOf(const std::string &path)
{
#ifdef Q_OS_WIN
    // "\\server\share\...": the share is the root.
    if (path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::size_t end = 2;
        // The first pass skips the server and the separator after it, the second stops at the end
        // of the share: "\\srv\share\a" gives end 5, then 6, then 11, so the root is
        // "\\srv\share\" without "a".
        for (int part = 0; part < 2 && end < path.size(); ++part) {
            while (end < path.size() && !IsSeparator(path[end]))
                ++end;
            if (part == 0 && end < path.size())
                ++end;
        }
        return path.substr(0, end) + '\\';
    }
    if (path.size() >= 2 && path[1] == ':')
        return path.substr(0, 2) + '\\';
    // A path with neither a share nor a drive letter gets the bare separator.
    return "\\";
#else
    (void)path;
    return "/";
#endif
}

std::string PathFromQt(const QString &path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

} // namespace kirilon
