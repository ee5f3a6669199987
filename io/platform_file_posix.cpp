#include "platform_file.h"

#include "error_code_posix.h"
#include "in_out_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kirilon {

namespace {

[[noreturn]] void ThrowLastError(const FileAt &path, FileStep step = FileStep::Any)
{
    throw InOutErrorAt(errno, path, step);
}

// Opening never waits: not for a writer of a FIFO, nor for the carrier of a
// terminal line, which also never becomes the process's controlling terminal.
// Returns -1 with errno set on failure.
int OpenWithoutWaiting(const FileAt &path, int flags, mode_t permissions = PlatformFile::UsualPermissions)
{
    int handle;
    do {
        // Linux has no sharing modes: other programs can always read and write.
        handle = ::openat(FolderDescriptorOf(path), path.name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                          permissions);
    } while (handle < 0 && errno == EINTR);
    return handle;
}

struct stat StatusOf(int handle, const std::string &path)
{
    struct stat status {};
    if (::fstat(handle, &status) != 0)
        ThrowLastError(path);
    return status;
}

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Once the file is known to be a regular one, its reads and writes may wait
// for the disk again as usual. The files are opened with no other status flag
// that F_SETFL changes, so clearing them all clears O_NONBLOCK alone.
void WaitForTheDisk(int handle, const std::string &path)
{
    if (::fcntl(handle, F_SETFL, 0) != 0)
        ThrowLastError(path);
}

// Clears O_NONBLOCK from a source that a read found it on; whether it did.
bool ClearedNonBlocking(int handle)
{
    const int flags = ::fcntl(handle, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) != 0 && ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// The kernel reads this far ahead of any file read from its start anyway:
// the advice to read in order only pays for a larger one.
constexpr off_t OwnReadAhead = 128 * 1024;

} // namespace

PlatformFile PlatformFile::OpenSource(const FileAt &path, std::int64_t *sizeAtOpening)
{
    // A file found in a folder held open is a name in it, never a link
    // unless asked: what the walk found to be a file may have been swapped since.
    const bool noLink = path.folder && !path.followLink;
    const int handle = OpenWithoutWaiting(path, noLink ? O_RDONLY | O_NOFOLLOW : O_RDONLY);
    if (handle < 0)
        ThrowLastError(path, FileStep::OpenSource);
    PlatformFile source(handle, path.Path());
    const struct stat status = StatusOf(handle, source.path_);
    if (!S_ISREG(status.st_mode))
        throw NotARegularFile();
    // A regular file is read as it is, O_NONBLOCK or not, so the flag stays
    // (should a file system make a read wait on it all the same, ReadAt
    // clears it then). Only advice: the read-ahead it asks for is worth
    // having, not worth failing for.
    if (status.st_size > OwnReadAhead)
        ::posix_fadvise(handle, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (sizeAtOpening)
        *sizeAtOpening = status.st_size;
    return source;
}

std::optional<PlatformFile> PlatformFile::CreateNew(const FileAt &path, std::uint32_t permissions)
{
    // A new file is a regular one, so nothing can make this open wait.
    int handle;
    do {
        handle = ::openat(FolderDescriptorOf(path), path.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                          static_cast<mode_t>(permissions));
    } while (handle < 0 && errno == EINTR);
    if (handle < 0)
        return std::nullopt;
    return PlatformFile(handle, path.Path());
}

PlatformFile PlatformFile::OpenOutput(const FileAt &path, std::uint32_t permissions)
{
    // A link at the output's name is never followed: whoever may write the
    // folder could otherwise point it at any file. Links in the folder part
    // are the user's own and are followed.
    constexpr int flags = O_RDWR | O_NOFOLLOW;
    bool created = false;
    int handle = OpenWithoutWaiting(path, flags);
    if (handle < 0 && errno == ENOENT) {
        handle = OpenWithoutWaiting(path, flags | O_CREAT | O_EXCL, static_cast<mode_t>(permissions));
        created = handle >= 0;
        // A file made in between: open what is there (a dangling link fails here).
        if (handle < 0 && errno == EEXIST)
            handle = OpenWithoutWaiting(path, flags | O_CREAT);
    }
    if (handle < 0)
        ThrowLastError(path, FileStep::OpenOutput);
    PlatformFile output(handle, path.Path());
    const struct stat status = StatusOf(handle, output.path_);
    if (!S_ISREG(status.st_mode))
        throw NotARegularFile();
    // Root may write any file; a file its owner made read-only is still kept.
    if (!created && (status.st_mode & S_IWUSR) == 0)
        throw InOutErrorAt(EACCES, path, FileStep::OpenOutput);
    WaitForTheDisk(handle, output.path_);
    return output;
}

PlatformFile::PlatformFile(Handle handle, std::string path) noexcept
    : handle_(handle), path_(std::move(path))
{
}

PlatformFile::PlatformFile(PlatformFile &&other) noexcept
    : handle_(std::exchange(other.handle_, -1)), path_(std::move(other.path_))
{
}

PlatformFile &PlatformFile::operator=(PlatformFile &&other) noexcept
{
    if (this != &other) {
        if (handle_ >= 0)
            ::close(handle_);
        handle_ = std::exchange(other.handle_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

PlatformFile::~PlatformFile()
{
    if (handle_ >= 0)
        ::close(handle_);
}

bool PlatformFile::IsReachedThrough(const FileAt &path) const
{
    struct stat status {};
    if (::fstatat(FolderDescriptorOf(path), path.name.c_str(), &status, 0) != 0)
        return false;
    return SameFile(status, StatusOf(handle_, path_));
}

bool PlatformFile::IsSameFileAs(const PlatformFile &other) const
{
    return SameFile(StatusOf(handle_, path_), StatusOf(other.handle_, other.path_));
}

std::uint32_t PlatformFile::PermissionsForCopy() const
{
    return (StatusOf(handle_, path_).st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) | S_IWUSR;
}

std::int64_t PlatformFile::Size() const
{
    return StatusOf(handle_, path_).st_size;
}

std::size_t PlatformFile::ReadAt(std::int64_t offset, std::span<std::uint8_t> buffer) const
{
    for (;;) {
        const ssize_t count = ::pread(handle_, buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (count >= 0)
            return static_cast<std::size_t>(count);
        const int error = errno;
        if (error == EAGAIN && ClearedNonBlocking(static_cast<int>(handle_)))
            continue;
        if (error != EINTR) {
            errno = error;
            throw InOutErrorFromErrno(errno, path_);
        }
    }
}

PlatformFile::WriteResult PlatformFile::Write(std::span<const std::uint8_t> data)
{
    WriteResult result;
    while (result.written < data.size()) {
        const auto rest = data.subspan(result.written);
        const ssize_t count = ::write(handle_, rest.data(), rest.size());
        if (count > 0) {
            result.written += static_cast<std::size_t>(count);
        } else if (count == 0) {
            result.failure = EInOutError(InOutCode::DiskFull);
            break;
        } else if (errno != EINTR) {
            result.failure = InOutErrorFromErrno(errno, path_, FileStep::Write);
            break;
        }
    }
    return result;
}

void PlatformFile::Truncate(std::int64_t length)
{
    if (::ftruncate(handle_, length) != 0)
        throw InOutErrorFromErrno(errno, path_);
}

void PlatformFile::Close()
{
    // Linux closes the descriptor even when close reports a failure, so it is
    // never closed twice.
    const int handle = std::exchange(handle_, -1);
    if (::close(handle) != 0 && errno != EINTR)
        throw InOutErrorFromErrno(errno, path_);
}

namespace {

constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

std::int64_t Nanoseconds(const timespec &time)
{
    return static_cast<std::int64_t>(time.tv_sec) * NanosecondsPerSecond + time.tv_nsec;
}

timespec TimeOf(std::int64_t nanoseconds)
{
    // Rounded down, so that a time before 1970 keeps its nanoseconds positive.
    std::int64_t seconds = nanoseconds / NanosecondsPerSecond;
    std::int64_t rest = nanoseconds % NanosecondsPerSecond;
    if (rest < 0) {
        --seconds;
        rest += NanosecondsPerSecond;
    }
    return {static_cast<time_t>(seconds), static_cast<long>(rest)};
}

} // namespace

PlatformFile::Times PlatformFile::GetTimes() const
{
    const struct stat status = StatusOf(handle_, path_);
    return {Nanoseconds(status.st_atim), Nanoseconds(status.st_mtim)};
}

void PlatformFile::SetTimes(const Times &times)
{
    const timespec both[2] = {TimeOf(times.accessed), TimeOf(times.modified)};
    if (::futimens(static_cast<int>(handle_), both) != 0)
        throw InOutErrorFromErrno(errno, path_);
}

} // namespace kirilon
