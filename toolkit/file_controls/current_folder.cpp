#include "current_folder.h"

#include "folder_path.h"
#include "io/directory.h"
#include "io/folder_entries.h"
#include "io/platform_path.h"

#include <QDir>
#include <QString>

namespace kirilon {

void ChangeCurrentFolder(const std::string &folder)
{
    ChangeDirectory(folder);
}

std::string CurrentFolder()
{
    return CurrentDirectory();
}

void ReturnToFolder(const std::string &folder) noexcept
{
    try {
        ChangeDirectory(folder);
    } catch (...) {
        // Stays where it is; see the header.
    }
}

bool SameFolderName(const std::string &a, const std::string &b)
{
    // cleanPath only looks at separators and dots. On Linux, Latin-1 carries
    // every byte of a name through it unchanged; on Windows names are UTF-8.
    const auto clean = [](const std::string &path) {
        const auto size = qsizetype(path.size());
#ifdef Q_OS_WIN
        return QDir::cleanPath(QString::fromUtf8(path.data(), size)).toStdString();
#else
        return QDir::cleanPath(QString::fromLatin1(path.data(), size)).toLatin1().toStdString();
#endif
    };
    return SameFileName(clean(a), clean(b));
}

std::string ParentFolder(const std::string &folder)
{
    const char separator = PathSeparator();
    const std::string root = RootOf(folder);
    std::string parent = folder;
    while (parent.size() > root.size() && parent.back() == separator)
        parent.pop_back();
    const auto last = parent.find_last_of(separator);
    if (last == std::string::npos || last < root.size())
        return root;
    parent.resize(last);
    return parent;
}

std::exception_ptr EnterReadableFolder()
{
    std::exception_ptr failure;
    try {
        CheckFolderCanBeRead(CurrentDirectory());
        return nullptr;
    } catch (...) {
        failure = std::current_exception();
    }
    std::string folder = CurrentDirectoryPathAsEntered();
    for (;;) {
        const std::string above = ParentFolder(folder);
        try {
            ChangeDirectory(above);
            CheckFolderCanBeRead(CurrentDirectory());
            return failure;
        } catch (...) {
            // Keep climbing: a folder above may have gone or be closed too.
        }
        if (above == folder)
            return failure;
        folder = above;
    }
}

} // namespace kirilon
