#include "current_folder.h"

#include "directory.h"
#include "folder_entries.h"
#include "platform_path.h"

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
    // Latin-1 carries every byte through unchanged, and cleanPath only looks at
    // separators and dots, so arbitrary name bytes survive the comparison.
    const auto clean = [](const std::string &path) {
        return QDir::cleanPath(QString::fromLatin1(path.data(), qsizetype(path.size())));
    };
    return clean(a) == clean(b);
}

std::string ParentFolder(const std::string &folder)
{
    const char separator = PathSeparator();
    std::string parent = folder;
    while (parent.size() > 1 && parent.back() == separator)
        parent.pop_back();
    const auto last = parent.find_last_of(separator);
    if (last == std::string::npos)
        return std::string(1, separator);
    parent.resize(last == 0 ? 1 : last);
    return parent;
}

std::exception_ptr EnterReadableFolder()
{
    std::exception_ptr failure;
    try {
        ReadFolder(CurrentDirectory());
        return nullptr;
    } catch (...) {
        failure = std::current_exception();
    }
    std::string folder = CurrentDirectoryPathAsEntered();
    for (;;) {
        const std::string above = ParentFolder(folder);
        try {
            ChangeDirectory(above);
            ReadFolder(CurrentDirectory());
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
