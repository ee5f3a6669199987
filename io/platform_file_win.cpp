#include "platform_file.h"

#include "error_code_win.h"
#include "in_out_error.h"
#include "wide_path_win.h"

#include <algorithm>
#include <utility>
#include <windows.h>

namespace kirilon {

namespace {

constexpr std::intptr_t NoFile = -1; // INVALID_HANDLE_VALUE

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::intptr_t OpenOrThrow(const std::string &path, DWORD access, DWORD sharing, DWORD disposition, DWORD flags)
{
    const HANDLE handle = ::CreateFileW(LongWidePath(path).c_str(), access, sharing, nullptr, disposition,
                                        FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw InOutErrorFromLastError();
    return reinterpret_cast<std::intptr_t>(handle);
}

BY_HANDLE_FILE_INFORMATION InformationOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information {};
    if (!::GetFileInformationByHandle(handle, &information))
        throw InOutErrorFromLastError();
    return information;
}

// One file, however it is reached: the same volume and the same index on it.
bool SameFile(const BY_HANDLE_FILE_INFORMATION &a, const BY_HANDLE_FILE_INFORMATION &b)
{
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh
        && a.nFileIndexLow == b.nFileIndexLow;
}

void MoveTo(HANDLE handle, std::int64_t position)
{
    LARGE_INTEGER distance {};
    distance.QuadPart = position;
    if (!::SetFilePointerEx(handle, distance, nullptr, FILE_BEGIN))
        throw InOutErrorFromLastError();
}

std::int64_t PositionOf(HANDLE handle)
{
    LARGE_INTEGER position {};
    if (!::SetFilePointerEx(handle, LARGE_INTEGER {}, &position, FILE_CURRENT))
        throw InOutErrorFromLastError();
    return position.QuadPart;
}

bool IsFolder(const std::string &path)
{
    try {
        const DWORD attributes = ::GetFileAttributesW(LongWidePath(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    } catch (const EInOutError &) {
        return false;
    }
}

// A device (NUL, CON, COM1) or a pipe opens like a file; the run takes files on disk only.
void ExpectDiskFile(HANDLE handle)
{
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        throw NotARegularFile();
}

enum class ReparseKind { None, Link, Other };

// Symbolic links and junctions name another file; the other reparse points
// are the file itself.
ReparseKind ReparseKindOf(HANDLE handle)
{
    FILE_ATTRIBUTE_TAG_INFO tag {};
    if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag))
        throw InOutErrorFromLastError();
    if (!(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return ReparseKind::None;
    return IsReparseTagNameSurrogate(tag.ReparseTag) ? ReparseKind::Link : ReparseKind::Other;
}

// Reads and writes take at most this many bytes in one call (a DWORD count).
constexpr std::size_t LargestTransfer = 1u << 30;

} // namespace

PlatformFile PlatformFile::OpenSource(const FileAt &at, std::int64_t *sizeAtOpening)
{
    // Deleting or renaming the source is left to other programs as well, as on
    // Linux. The cache reads ahead for a file read from its start to its end.
    // A file found in a folder is opened as itself, so that a link swapped
    // in for it is refused unless links are followed.
    const std::string path = at.Path();
    const bool noLink = at.folder && !at.followLink;
    std::intptr_t handle = NoFile;
    try {
        handle = OpenOrThrow(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | (noLink ? FILE_FLAG_OPEN_REPARSE_POINT : 0));
    } catch (const EInOutError &failure) {
        // A folder opens only for its attributes: it is refused as "access denied".
        if (failure.Is(InOutCode::AccessDenied) && IsFolder(path))
            throw NotARegularFile();
        throw;
    }
    PlatformFile source(handle, path);
    if (noLink) {
        if (const ReparseKind kind = ReparseKindOf(HandleOf(handle)); kind == ReparseKind::Link)
            throw InOutErrorFromWinError(ERROR_ACCESS_DENIED);
        else if (kind == ReparseKind::Other)
            source = PlatformFile(OpenOrThrow(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN),
                                  path);
    }
    ExpectDiskFile(HandleOf(source.handle_));
    if (sizeAtOpening)
        *sizeAtOpening = source.Size();
    return source;
}

PlatformFile PlatformFile::OpenOutput(const FileAt &at, std::uint32_t)
{
    const std::string path = at.Path();
    // A folder under the output's name is "access denied", as on Linux; a
    // read-only file stops everyone. The name is opened as itself, so that a
    // symbolic link or a junction there is looked at, never followed: whoever
    // may write the folder could otherwise point it at any file.
    constexpr DWORD access = GENERIC_READ | GENERIC_WRITE;
    constexpr DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
    PlatformFile output(OpenOrThrow(path, access, sharing, OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT), path);
    if (const ReparseKind kind = ReparseKindOf(HandleOf(output.handle_)); kind == ReparseKind::Link) {
        throw InOutErrorFromWinError(ERROR_ACCESS_DENIED);
    } else if (kind == ReparseKind::Other) {
        // Any other reparse point (a cloud placeholder, a deduplicated file)
        // is the file itself, reached through its file system filter.
        output = PlatformFile(OpenOrThrow(path, access, sharing, OPEN_ALWAYS, 0), path);
    }
    ExpectDiskFile(HandleOf(output.handle_));
    return output;
}

std::optional<PlatformFile> PlatformFile::CreateNew(const FileAt &at, std::uint32_t)
{
    const std::string path = at.Path();
    std::wstring widePath;
    try {
        widePath = LongWidePath(path);
    } catch (const EInOutError &) {
        return std::nullopt;
    }
    const HANDLE handle = ::CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    PlatformFile output(reinterpret_cast<std::intptr_t>(handle), path);
    // A device name (NUL, CON) opens without making a file: OpenOutput refuses it.
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        return std::nullopt;
    return output;
}

PlatformFile::PlatformFile(Handle handle, std::string path) noexcept
    : handle_(handle), path_(std::move(path))
{
}

PlatformFile::PlatformFile(PlatformFile &&other) noexcept
    : handle_(std::exchange(other.handle_, NoFile)), path_(std::move(other.path_))
{
}

PlatformFile &PlatformFile::operator=(PlatformFile &&other) noexcept
{
    if (this != &other) {
        if (handle_ != NoFile)
            ::CloseHandle(HandleOf(handle_));
        handle_ = std::exchange(other.handle_, NoFile);
        path_ = std::move(other.path_);
    }
    return *this;
}

PlatformFile::~PlatformFile()
{
    if (handle_ != NoFile)
        ::CloseHandle(HandleOf(handle_));
}

bool PlatformFile::IsReachedThrough(const FileAt &at) const
{
    const std::string path = at.Path();
    // Only the attributes are asked for, so that any file can be looked at,
    // and links are followed to the file they lead to.
    std::wstring widePath;
    try {
        widePath = LongWidePath(path);
    } catch (const EInOutError &) {
        return false;
    }
    const HANDLE other = ::CreateFileW(widePath.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (other == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION otherInformation {};
    const bool known = ::GetFileInformationByHandle(other, &otherInformation);
    ::CloseHandle(other);
    return known && SameFile(otherInformation, InformationOf(HandleOf(handle_)));
}

bool PlatformFile::IsSameFileAs(const PlatformFile &other) const
{
    return SameFile(InformationOf(HandleOf(handle_)), InformationOf(HandleOf(other.handle_)));
}

// A new file takes its folder's inherited permissions, as one made there in place would.
std::uint32_t PlatformFile::PermissionsForCopy() const
{
    return UsualPermissions;
}

std::int64_t PlatformFile::Size() const
{
    LARGE_INTEGER size {};
    if (!::GetFileSizeEx(HandleOf(handle_), &size))
        throw InOutErrorFromLastError();
    return size.QuadPart;
}

std::size_t PlatformFile::ReadAt(std::int64_t offset, std::span<std::uint8_t> buffer) const
{
    // The offset goes with the call, so reads on another thread need no shared position.
    OVERLAPPED at {};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD count = 0;
    const auto wanted = static_cast<DWORD>(std::min(buffer.size(), LargestTransfer));
    if (!::ReadFile(HandleOf(handle_), buffer.data(), wanted, &count, &at)) {
        if (::GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        throw InOutErrorFromLastError();
    }
    return count;
}

PlatformFile::WriteResult PlatformFile::Write(std::span<const std::uint8_t> data)
{
    WriteResult result;
    while (result.written < data.size()) {
        const auto rest = data.subspan(result.written);
        DWORD count = 0;
        if (!::WriteFile(HandleOf(handle_), rest.data(), static_cast<DWORD>(std::min(rest.size(), LargestTransfer)),
                         &count, nullptr)) {
            result.failure = InOutErrorFromLastWriteError();
            break;
        }
        if (count == 0) {
            result.failure = EInOutError(InOutCode::DiskFull);
            break;
        }
        result.written += count;
    }
    return result;
}

void PlatformFile::Truncate(std::int64_t length)
{
    // SetEndOfFile cuts at the file pointer; the pointer goes back to where
    // it was, as ftruncate leaves it on Linux.
    const HANDLE handle = HandleOf(handle_);
    const std::int64_t position = PositionOf(handle);
    MoveTo(handle, length);
    const bool cut = ::SetEndOfFile(handle);
    const DWORD error = ::GetLastError();
    MoveTo(handle, position);
    if (!cut)
        throw InOutErrorFromWinError(error);
}

void PlatformFile::Close()
{
    const HANDLE handle = HandleOf(std::exchange(handle_, NoFile));
    if (!::CloseHandle(handle))
        throw InOutErrorFromLastError();
}

namespace {

std::int64_t Ticks(const FILETIME &time)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME TimeOf(std::int64_t ticks)
{
    const auto bits = static_cast<std::uint64_t>(ticks);
    return {static_cast<DWORD>(bits & 0xFFFFFFFFu), static_cast<DWORD>(bits >> 32)};
}

} // namespace

PlatformFile::Times PlatformFile::GetTimes() const
{
    FILETIME accessed {};
    FILETIME modified {};
    if (!::GetFileTime(HandleOf(handle_), nullptr, &accessed, &modified))
        throw InOutErrorFromLastError();
    return {Ticks(accessed), Ticks(modified)};
}

void PlatformFile::SetTimes(const Times &times)
{
    const FILETIME accessed = TimeOf(times.accessed);
    const FILETIME modified = TimeOf(times.modified);
    if (!::SetFileTime(HandleOf(handle_), nullptr, &accessed, &modified))
        throw InOutErrorFromLastError();
}

} // namespace kirilon
