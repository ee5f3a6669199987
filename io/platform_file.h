#pragma once

#include "in_out_error.h"
#include "open_folder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kirilon {

// An open file of the operating system: the only place where the conversion
// run touches files. Failures raise EInOutError with the mapped code; the one
// exception is Write, which reports how far it got (see there).
// The destructor closes a file that is still open and ignores a failure.
class PlatformFile {
public:
    // Opens an existing regular file for reading only; other programs may go on
    // reading and writing it. Anything else (a folder, a FIFO, a socket, a
    // device) fails at once with NotARegularFile, without waiting on it. The
    // system is told that the file will be read in order. `sizeAtOpening`,
    // when given, takes the file's size as the open found it.
    static PlatformFile OpenSource(const FileAt &path, std::int64_t *sizeAtOpening = nullptr);

    // The permission bits a new file gets where nobody asks for fewer, before the umask.
    static constexpr std::uint32_t UsualPermissions = 0666;

    // Opens `path` for reading and writing, creating it when it is missing but
    // leaving an existing file as it is: the caller checks it is not `source`
    // first, then empties it with Truncate. Other programs may read and write it.
    // Fails without waiting when `path` is no regular file, and with 5 "File
    // access denied" for an existing file that its owner may not write, whoever
    // runs the program: a read-only file stops everyone. A symbolic link at
    // `path` (dangling or not; a reparse point that names another file on
    // Windows) is never followed: 5 "File access denied", nothing written.
    // A file it creates gets `permissions` under the umask (Linux).
    static PlatformFile OpenOutput(const FileAt &path, std::uint32_t permissions = UsualPermissions);

    // Creates `path` as a new empty file for reading and writing when nothing
    // has that name yet (not even a link), so that it can be no other file;
    // other programs may read and write it. Gives nothing when that fails for
    // any reason: OpenOutput then finds out why, and says so.
    static std::optional<PlatformFile> CreateNew(const FileAt &path, std::uint32_t permissions = UsualPermissions);

    PlatformFile(PlatformFile &&other) noexcept;
    PlatformFile &operator=(PlatformFile &&other) noexcept;
    PlatformFile(const PlatformFile &) = delete;
    PlatformFile &operator=(const PlatformFile &) = delete;
    ~PlatformFile();

    // True when `path` names this very file, through a link or otherwise.
    // A path that does not exist, or cannot be looked at, names no open file.
    bool IsReachedThrough(const FileAt &path) const;
    bool IsSameFileAs(const PlatformFile &other) const;

    // The permission bits a copy of this file is made with, so that it is no
    // more open to others than this file: its own, and writable by its owner
    // (so that a later run can replace it). UsualPermissions on Windows,
    // where a new file takes its folder's.
    std::uint32_t PermissionsForCopy() const;

    // The size in bytes at this moment.
    std::int64_t Size() const;

    // Reads up to buffer.size() bytes from `offset` on, without moving the
    // position writes go to; returns how many arrived, 0 when none did. It may
    // run on another thread beside Size.
    std::size_t ReadAt(std::int64_t offset, std::span<std::uint8_t> buffer) const;

    // What a write managed: every byte before `written` is in the file; a
    // failure there is in `failure` (DiskFull when the disk took nothing more).
    struct WriteResult {
        std::size_t written = 0;
        std::optional<EInOutError> failure;
    };
    WriteResult Write(std::span<const std::uint8_t> data);

    void Truncate(std::int64_t length);

    // Closes the file and reports a failure, which for a written file may mean
    // its data did not reach the disk.
    void Close();

    // When the file was last read and last written, in the system's own
    // units, for SetTimes on another file: taken from and given to the open
    // file, so that no name (and no link at one) is looked up.
    struct Times {
        std::int64_t accessed = 0;
        std::int64_t modified = 0;
    };
    Times GetTimes() const;
    void SetTimes(const Times &times);

private:
    friend class TemporaryOutput; // makes the file it writes before it has its name

    // A descriptor on Linux, a HANDLE on Windows; -1 is no file on both.
    using Handle = std::intptr_t;

    PlatformFile(Handle handle, std::string path) noexcept;

    Handle handle_;
    std::string path_;
};

} // namespace kirilon
