/*
 * Keeps a folder open as a descriptor and resolves names relative to it with the *at calls; the
 * path stored beside it opens nothing here and serves for messages and for joining longer paths.
 * Each OpenFolder owns its descriptor until it is moved from or destroyed. Subfolder, Parent and
 * Entries get a fresh descriptor from OpenFolderAt and leave this folder's own untouched.
 */
#include "open_folder.h"

#include "error_code_posix.h"
#include "folder_entries_posix.h"
#include "in_out_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kirilon {

namespace {

// A folder opens for reading only with read permission, so this is where a
// closed folder fails; never waiting, and never the controlling terminal.
int OpenFolderAt(int folder, const std::string &name, bool followLink)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    int handle;
    // EINTR says only that a signal came in between, so the open is tried again; any other error
    // is left in errno for the caller.
    do {
        handle = ::openat(folder, name.c_str(), flags);
    } while (handle < 0 && errno == EINTR);
    return handle;
}

// Inode numbers repeat across devices, so it takes both numbers to tell two files apart.
FileIdentity IdentityOfStatus(const struct stat &status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

} // namespace

OpenFolder OpenFolder::Open(const std::string &path)
{
    const int handle = OpenFolderAt(AT_FDCWD, path, true);
    if (handle < 0)
        throw InOutErrorFromErrno(errno, path);
    return OpenFolder(handle, path);
}

OpenFolder OpenFolder::Subfolder(const std::string &name, bool followLink) const
{
    const FileAt at(*this, name);
    const int handle = OpenFolderAt(static_cast<int>(handle_), name, followLink);
    if (handle < 0) {
        // O_NOFOLLOW meets a link at the name with ELOOP (ENOTDIR with
        // O_DIRECTORY on some kernels): a link is refused, never followed.
        struct stat status {};
        // Saved before fstatat can overwrite errno, since a failure that is not about a link must
        // report why the open failed.
        const int error = errno;
        if (!followLink && ::fstatat(static_cast<int>(handle_), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(status.st_mode))
            throw EInOutError(InOutCode::AccessDenied);
        throw InOutErrorAt(error, at);
    }
    return OpenFolder(handle, at.Path());
}

OpenFolder OpenFolder::MadeSubfolder(const std::string &name, std::uint32_t permissions) const
{
    // EEXIST leaves what is there to Subfolder, which opens only a folder
    // that is no link.
    if (::mkdirat(static_cast<int>(handle_), name.c_str(), static_cast<mode_t>(permissions)) != 0 && errno != EEXIST)
        throw InOutErrorAt(errno, FileAt(*this, name));
    // A link put at the name after mkdirat is refused here too.
    return Subfolder(name, false);
}

std::uint32_t OpenFolder::Permissions() const
{
    struct stat status {};
    if (::fstat(static_cast<int>(handle_), &status) != 0)
        throw InOutErrorFromErrno(errno, path_);
    // Drops the file type and the set-ID and sticky bits: 041755 becomes 0755.
    return status.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
}

OpenFolder OpenFolder::Parent(const FileIdentity &expected) const
{
    const int handle = OpenFolderAt(static_cast<int>(handle_), "..", false);
    if (handle < 0)
        throw InOutErrorAt(errno, FileAt(*this, ".."));
    OpenFolder parent(handle, std::string(path_));
    // ".." leads to wherever the folder hangs now, so after a move the identity differs from the
    // expected one. The descriptor already belongs to parent, and the throw closes it.
    if (parent.Identity() != expected)
        throw EInOutError(InOutCode::PathNotFound);
    return parent;
}

std::vector<FolderEntry> OpenFolder::Entries() const
{
    // A descriptor of its own, read from its start, for the listing to close.
    const int handle = OpenFolderAt(static_cast<int>(handle_), ".", false);
    if (handle < 0)
        throw InOutErrorFromErrno(errno, path_);
    return ReadEntriesOf(handle, path_);
}

FileIdentity OpenFolder::Identity() const
{
    struct stat status {};
    if (::fstat(static_cast<int>(handle_), &status) != 0)
        throw InOutErrorFromErrno(errno, path_);
    return IdentityOfStatus(status);
}

OpenFolder::OpenFolder(std::intptr_t handle, std::string path) noexcept : handle_(handle), path_(std::move(path)) {}

// The -1 left in other keeps its destructor from closing the descriptor that now belongs here.
OpenFolder::OpenFolder(OpenFolder &&other) noexcept
    : handle_(std::exchange(other.handle_, -1)), path_(std::move(other.path_))
{
}

OpenFolder &OpenFolder::operator=(OpenFolder &&other) noexcept
{
    // Without this check a self-assignment would close the very descriptor it is to keep.
    if (this != &other) {
        if (handle_ >= 0)
            ::close(static_cast<int>(handle_));
        handle_ = std::exchange(other.handle_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

OpenFolder::~OpenFolder()
{
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

// With AT_FDCWD the *at calls treat the name as an ordinary path, relative to the working
// directory unless it is absolute.
int FolderDescriptorOf(const FileAt &file) noexcept
{
    return file.folder ? static_cast<int>(file.folder->Native()) : AT_FDCWD;
}

void RemoveQuietly(const FileAt &file) noexcept
{
    ::unlinkat(FolderDescriptorOf(file), file.name.c_str(), 0);
}

} // namespace kirilon

namespace kirilon {

std::optional<FileIdentity> IdentityAt(const FileAt &file) noexcept
{
    struct stat status {};
    // Flag 0 follows links, so a link and its target give the same identity.
    if (::fstatat(FolderDescriptorOf(file), file.name.c_str(), &status, 0) != 0)
        return std::nullopt;
    return IdentityOfStatus(status);
}

} // namespace kirilon
