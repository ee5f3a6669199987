#include "folder_entries.h"
#include "folder_entries_posix.h"

#include "error_code_posix.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kirilon {

namespace {

struct FolderCloser {
    void operator()(DIR *folder) const noexcept { ::closedir(folder); }
};

EntryKind KindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    return EntryKind::Other;
}

// What a link leads to; a link that leads nowhere is Other.
EntryKind KindOfTarget(int folderHandle, const char *name)
{
    struct stat status {};
    if (::fstatat(folderHandle, name, &status, 0) != 0)
        return EntryKind::Other;
    return KindOfMode(status.st_mode);
}

// The entry's type without a look at its inode where the folder already
// tells it: a folder of 100,000 entries then costs one read of the folder.
FolderEntry EntryFrom(int folderHandle, const dirent &found)
{
    FolderEntry entry;
    entry.name = found.d_name;
    entry.isHidden = found.d_name[0] == '.';
    unsigned char type = found.d_type;
    if (type == DT_UNKNOWN) {
        struct stat status {};
        if (::fstatat(folderHandle, found.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return entry;
        if (!S_ISLNK(status.st_mode)) {
            entry.kind = KindOfMode(status.st_mode);
            return entry;
        }
        type = DT_LNK;
    }
    switch (type) {
    case DT_REG: entry.kind = EntryKind::File; break;
    case DT_DIR: entry.kind = EntryKind::Folder; break;
    case DT_LNK:
        entry.isLink = true;
        entry.kind = KindOfTarget(folderHandle, found.d_name);
        break;
    default: break;
    }
    return entry;
}

bool IsDotOrDotDot(const char *name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// A folder opens for reading only with read permission, so this is where a
// closed folder fails.
int OpenFolderForReading(const std::string &folder)
{
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        throw InOutErrorFromErrno(errno, folder);
    return handle;
}

} // namespace

void CheckFolderCanBeRead(const std::string &folder)
{
    ::close(OpenFolderForReading(folder));
}

std::vector<FolderEntry> ReadFolder(const std::string &folder)
{
    return ReadEntriesOf(OpenFolderForReading(folder), folder);
}

std::vector<FolderEntry> ReadEntriesOf(int handle, const std::string &folder)
{
    std::unique_ptr<DIR, FolderCloser> listing(::fdopendir(handle));
    if (!listing) {
        const int error = errno;
        ::close(handle);
        throw InOutErrorFromErrno(error, folder);
    }
    std::vector<FolderEntry> entries;
    for (;;) {
        errno = 0;
        const dirent *found = ::readdir(listing.get());
        if (!found)
            break;
        if (!IsDotOrDotDot(found->d_name))
            entries.push_back(EntryFrom(handle, *found));
    }
    if (errno != 0)
        throw InOutErrorFromErrno(errno, folder);
    return entries;
}

} // namespace kirilon
