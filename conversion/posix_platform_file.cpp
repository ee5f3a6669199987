/*
 * Wraps a POSIX descriptor that one object owns at a time; -1 stands for none, so a moved-from
 * object closes nothing. Opening, reading and writing start again when a signal interrupts them.
 * Failed opens, reads and truncations throw an error made from errno and the path, while Write
 * returns its failure beside the count of bytes already written.
 */
#include "platform_file.h"

#include "in_out_error.h"
#include "posix_error_code.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kirilon {

namespace {

[[noreturn]] void ThrowLastError(const std::string &path)
{
    throw InOutErrorFromErrno(errno, path);
}

int OpenOrThrow(const std::string &path, int flags)
{
    int handle;
    do {
        // Linux has no sharing modes: other programs can always read and write.
        handle = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0)
        ThrowLastError(path);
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
    // An inode number is unique only within its device, so both must match.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

PlatformFile PlatformFile::OpenSource(const std::string &path)
{
    return PlatformFile(OpenOrThrow(path, O_RDONLY), path);
}

PlatformFile PlatformFile::OpenOutput(const std::string &path)
{
    // Without O_TRUNC an existing file keeps its old bytes until they are overwritten or Truncate
    // cuts them off.
    return PlatformFile(OpenOrThrow(path, O_RDWR | O_CREAT), path);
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

// A failure of close is lost here; call Close first to have it thrown.
PlatformFile::~PlatformFile()
{
    if (handle_ >= 0)
        ::close(handle_);
}

bool PlatformFile::IsReachedThrough(const std::string &path) const
{
    struct stat status {};
    // stat follows symbolic links, so a link to the open file counts as that file. A path that
    // cannot be looked up counts as a different one.
    if (::stat(path.c_str(), &status) != 0)
        return false;
    return SameFile(status, StatusOf(handle_, path_));
}

bool PlatformFile::IsSameFileAs(const PlatformFile &other) const
{
    return SameFile(StatusOf(handle_, path_), StatusOf(other.handle_, other.path_));
}

std::int64_t PlatformFile::Size() const
{
    return StatusOf(handle_, path_).st_size;
}

std::size_t PlatformFile::Read(std::span<std::uint8_t> buffer)
{
    for (;;) {
        const ssize_t count = ::read(handle_, buffer.data(), buffer.size());
        // This may be less than the buffer holds; 0 for a non-empty buffer means the end of the
        // file.
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            ThrowLastError(path_);
    }
}

PlatformFile::WriteResult PlatformFile::Write(std::span<const std::uint8_t> data)
{
    WriteResult result;
    while (result.written < data.size()) {
        // write may take only a part: if 4 of 10 bytes go out, the next turn offers the last 6.
        const auto rest = data.subspan(result.written);
        const ssize_t count = ::write(handle_, rest.data(), rest.size());
        if (count > 0) {
            result.written += static_cast<std::size_t>(count);
        } else if (count == 0) {
            // Trying again after no progress could loop for ever, so this ends with 101, the code
            // a full disk gets.
            result.failure = EInOutError(101);
            break;
        } else if (errno != EINTR) {
            result.failure = InOutErrorFromWriteErrno(errno, path_);
            break;
        }
    }
    return result;
}

void PlatformFile::Truncate(std::int64_t length)
{
    // A length past the end extends the file with zero bytes.
    if (::ftruncate(handle_, length) != 0)
        ThrowLastError(path_);
}

void PlatformFile::Close()
{
    // Linux closes the descriptor even when close reports a failure, so it is
    // never closed twice.
    const int handle = std::exchange(handle_, -1);
    if (::close(handle) != 0 && errno != EINTR)
        ThrowLastError(path_);
}

} // namespace kirilon
