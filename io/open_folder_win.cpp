/*
 * Holds a folder by a handle but reaches what is in it by joined paths, which stay valid because
 * the handle pins the folder. The handle itself answers the link, type and identity questions.
 * Every folder is opened through OpenFolderHandle, so an OpenFolder has passed the folder check
 * and, where links are not followed, the link check. It owns the handle until it is moved from or
 * destroyed.
 */
#include "open_folder.h"

#include "error_code_win.h"
#include "in_out_error.h"
#include "platform_path.h"
#include "wide_path_win.h"

#include <utility>
#include <windows.h>

namespace kirilon {

namespace {

// Marks an OpenFolder that has been moved from; a failed open throws before one is made.
constexpr std::intptr_t NoFolder = -1; // INVALID_HANDLE_VALUE

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Without FILE_SHARE_DELETE nobody can rename or remove the folder while
// the handle is open, nor any folder above it: the path stays the folder's.
// Opened as itself, so that a link there is seen rather than followed.
HANDLE OpenHeld(const std::string &path, bool followLink)
{
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. The flag does not keep
    // files out, so OpenFolderHandle checks the type afterwards.
    return ::CreateFileW(LongWidePath(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
}

BY_HANDLE_FILE_INFORMATION InformationOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information {};
    if (!::GetFileInformationByHandle(handle, &information))
        throw InOutErrorFromLastError();
    return information;
}

bool IsLink(HANDLE handle)
{
    FILE_ATTRIBUTE_TAG_INFO tag {};
    if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag))
        throw InOutErrorFromLastError();
    // The attribute alone is not enough: a reparse point counts as a link only when its tag stands
    // for another name.
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(tag.ReparseTag);
}

std::intptr_t OpenFolderHandle(const std::string &path, bool followLink)
{
    const HANDLE handle = OpenHeld(path, followLink);
    if (handle == INVALID_HANDLE_VALUE)
        throw InOutErrorFromLastError();
    // No OpenFolder owns the handle yet, so a failed check has to close it here before the
    // exception goes on.
    try {
        // Asked of the open handle, not of the path, so that what is checked is what is held.
        if (!followLink && IsLink(handle))
            throw InOutErrorFromWinError(ERROR_ACCESS_DENIED);
        if (!(InformationOf(handle).dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            throw InOutErrorFromWinError(ERROR_DIRECTORY);
    } catch (...) {
        ::CloseHandle(handle);
        throw;
    }
    return reinterpret_cast<std::intptr_t>(handle);
}

} // namespace

OpenFolder OpenFolder::Open(const std::string &path)
{
    return OpenFolder(OpenFolderHandle(path, true), path);
}

OpenFolder OpenFolder::Subfolder(const std::string &name, bool followLink) const
{
    const std::string path = FileAt(*this, name).Path();
    return OpenFolder(OpenFolderHandle(path, followLink), path);
}

OpenFolder OpenFolder::MadeSubfolder(const std::string &name, std::uint32_t) const
{
    // An existing name is left to Subfolder, which opens only a folder that
    // is no link (a junction or a symbolic link is refused).
    const std::string path = FileAt(*this, name).Path();
    // A file at the name gives ERROR_ALREADY_EXISTS as well; Subfolder then fails on it in the
    // folder check.
    if (!::CreateDirectoryW(LongWidePath(path).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        throw InOutErrorFromLastError();
    return Subfolder(name, false);
}

std::uint32_t OpenFolder::Permissions() const
{
    return 0777;
}

// The folder part of the path: held folders cannot move, so it still names the parent.
OpenFolder OpenFolder::Parent(const FileIdentity &expected) const
{
    std::string path(SplitPath(path_).folder);
    // Strips closing separators but leaves a root whole: "C:\a\" becomes "C:\a", while "C:\"
    // stays, since "C:" alone would mean the current folder of that drive.
    while (path.size() > 1 && path.find_last_of(PathSeparators()) == path.size() - 1 && path[path.size() - 2] != ':')
        path.pop_back();
    // A path that is one bare name has no folder part; its parent is the current folder.
    OpenFolder parent(OpenFolderHandle(path.empty() ? std::string(".") : path, true), path);
    if (parent.Identity() != expected)
        throw EInOutError(InOutCode::PathNotFound);
    return parent;
}

std::vector<FolderEntry> OpenFolder::Entries() const
{
    return ReadFolder(path_);
}

FileIdentity OpenFolder::Identity() const
{
    const BY_HANDLE_FILE_INFORMATION information = InformationOf(HandleOf(handle_));
    // The file index comes in two 32-bit halves: high 1 and low 2 give 0x100000002. The high half
    // is widened first, because a 32-bit value cannot be shifted by 32.
    return {information.dwVolumeSerialNumber,
            (std::uint64_t {information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

OpenFolder::OpenFolder(std::intptr_t handle, std::string path) noexcept : handle_(handle), path_(std::move(path)) {}

OpenFolder::OpenFolder(OpenFolder &&other) noexcept
    : handle_(std::exchange(other.handle_, NoFolder)), path_(std::move(other.path_))
{
}

OpenFolder &OpenFolder::operator=(OpenFolder &&other) noexcept
{
    // A self-assignment would otherwise close the handle it is to keep.
    if (this != &other) {
        if (handle_ != NoFolder)
            ::CloseHandle(HandleOf(handle_));
        handle_ = std::exchange(other.handle_, NoFolder);
        path_ = std::move(other.path_);
    }
    return *this;
}

OpenFolder::~OpenFolder()
{
    if (handle_ != NoFolder)
        ::CloseHandle(HandleOf(handle_));
}

void RemoveQuietly(const FileAt &file) noexcept
{
    // Building the path can throw, and an exception leaving a noexcept function would end the
    // process.
    try {
        ::DeleteFileW(LongWidePath(file.Path()).c_str());
    } catch (...) {
    }
}

} // namespace kirilon

namespace kirilon {

std::optional<FileIdentity> IdentityAt(const FileAt &file) noexcept
{
    // A failure to build the path counts as a file that cannot be looked at.
    try {
        return IdentityOf(file.Path());
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace kirilon
