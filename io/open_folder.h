#pragma once

#include "file_identity.h"
#include "folder_entries.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kirilon {

// A folder held open while the files in it are read and written, so that
// each name in it is looked up in this very folder: a folder on the way
// swapped for a link after it was opened changes nothing. On Linux it is a
// descriptor and names are opened relative to it (openat and its kin), which
// also takes a walk deeper than any path can be long. On Windows it is the
// folder's path and a handle on the folder itself that shares no deletion:
// while it is held, the folder (and every folder above it) cannot be renamed
// or removed, so the path keeps naming it.
class OpenFolder {
public:
    // The folder `path` names, links followed: a path the user gave.
    static OpenFolder Open(const std::string &path);

    OpenFolder(OpenFolder &&other) noexcept;
    OpenFolder &operator=(OpenFolder &&other) noexcept;
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;
    ~OpenFolder();

    // The subfolder `name`. A symbolic link there is followed only with
    // `followLink`; else it fails with 5 "File access denied".
    OpenFolder Subfolder(const std::string &name, bool followLink) const;

    // The subfolder `name`, made first when nothing has that name, with
    // `permissions` under the umask (Linux). Made and opened in this very
    // folder, never through a link: a link at the name is refused (5 "File
    // access denied"), as is anything there that is no folder.
    OpenFolder MadeSubfolder(const std::string &name, std::uint32_t permissions) const;

    // Its permission bits (Linux); 0777 on Windows, where folders have none.
    std::uint32_t Permissions() const;

    // The folder above this one, when it still is the folder `expected`:
    // 3 "Invalid filename" when it has moved.
    OpenFolder Parent(const FileIdentity &expected) const;

    // The entries, without "." and "..", in the order the file system gives
    // them (see ReadFolder).
    std::vector<FolderEntry> Entries() const;

    FileIdentity Identity() const;

    // The path it was reached by, for what is shown and for Windows' calls.
    const std::string &Path() const noexcept { return path_; }

    // The descriptor on Linux; a HANDLE on Windows.
    std::intptr_t Native() const noexcept { return handle_; }

private:
    OpenFolder(std::intptr_t handle, std::string path) noexcept;

    std::intptr_t handle_;
    std::string path_;
};

// A file by its name in a folder held open, or by a path of its own.
struct FileAt {
    FileAt(const std::string &path) : name(path) {} // NOLINT: a path is a FileAt of its own
    FileAt(const char *path) : name(path) {}        // NOLINT
    FileAt(const OpenFolder &in, std::string nameIn) : folder(&in), name(std::move(nameIn)) {}

    const OpenFolder *folder = nullptr; // none: `name` is a path
    std::string name;
    // A source in a folder is opened only when it is no link, unless the
    // user asked for links to be followed; a path is always followed.
    bool followLink = false;

    // The path to show for it, the folder's joined with the name.
    std::string Path() const;
    // The same file under another name in the same folder (or the same
    // folder part of the path).
    FileAt Renamed(const std::string &newName) const;
    // The name without the folder part.
    std::string Name() const;
};

// Removes the file, ignoring a failure: for files the process made itself.
void RemoveQuietly(const FileAt &file) noexcept;

} // namespace kirilon

namespace kirilon {

// Which file `file` is, a link at its name followed; nothing when there is
// none or it cannot be looked at.
std::optional<FileIdentity> IdentityAt(const FileAt &file) noexcept;

} // namespace kirilon
