#include "temporary_output.h"

#include "error_code_win.h"
#include "in_out_error.h"
#include "temporary_files.h"
#include "wide_path_win.h"

#include <stdexcept>
#include <windows.h>

namespace kirilon {

namespace {

// Tries before giving up on finding a free name.
constexpr int NameAttempts = 100;

// Whether the handle is a symbolic link or a junction, opened as itself.
bool IsLink(HANDLE handle)
{
    FILE_ATTRIBUTE_TAG_INFO tag {};
    if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag))
        throw InOutErrorFromLastError();
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(tag.ReparseTag);
}

// What holds the output's name, opened for writing as a run in place would
// open it (as itself when it is a link), without creating or emptying it:
// a link, a read-only file and a folder are refused as they would be there.
void LookAtOutput(const std::string &path, const std::function<void()> &whenTaken)
{
    const HANDLE handle = ::CreateFileW(LongWidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    const DWORD error = handle == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    // A missing folder is reported when the temporary file cannot be made there.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return;
    if (whenTaken) {
        try {
            whenTaken();
        } catch (...) {
            if (handle != INVALID_HANDLE_VALUE)
                ::CloseHandle(handle);
            throw;
        }
    }
    if (handle == INVALID_HANDLE_VALUE)
        throw InOutErrorFromWinError(error);
    bool link = false;
    bool onDisk = false;
    try {
        link = IsLink(handle);
        onDisk = ::GetFileType(handle) == FILE_TYPE_DISK;
    } catch (...) {
        ::CloseHandle(handle);
        throw;
    }
    ::CloseHandle(handle);
    if (link)
        throw InOutErrorFromWinError(ERROR_ACCESS_DENIED);
    if (!onDisk)
        throw NotARegularFile();
}

// How long a temporary file must have stayed unchanged before a run that
// finds nobody holding it takes it for a leftover (100 ns units).
constexpr std::uint64_t LeftoverAge = 60ull * 10'000'000;

std::uint64_t Ticks(const FILETIME &time)
{
    return (std::uint64_t {time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

} // namespace

// A run holds its temporary file open until it is gone or renamed; an open
// that shares nothing succeeds only when no process has it open.
bool TemporaryOutput::RemoveLeftover(const FileAt &file) noexcept
{
    try {
        const HANDLE handle = ::CreateFileW(LongWidePath(file.Path()).c_str(), GENERIC_READ | DELETE, 0, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        FILETIME written {};
        FILETIME now {};
        ::GetSystemTimeAsFileTime(&now);
        FILE_DISPOSITION_INFO disposition {TRUE};
        const bool removed = ::GetFileTime(handle, nullptr, nullptr, &written) && Ticks(written) + LeftoverAge < Ticks(now)
            && ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
        ::CloseHandle(handle);
        return removed;
    } catch (...) {
        return false;
    }
}

TemporaryOutput::TemporaryOutput(const FileAt &output, const std::function<void()> &whenTaken, OutputNameSeen seen,
                                 std::uint32_t newPermissions)
    : newPermissions_(newPermissions), output_(output), outputPath_(output.Path())
{
    Create(whenTaken, seen);
}

// Windows makes no file without a name: there is always a look, whatever was seen.
void TemporaryOutput::Create(const std::function<void()> &whenTaken, OutputNameSeen)
{
    LookAtOutput(outputPath_, whenTaken);
    // Hidden until it has its name; others may delete it, so that an
    // interruption can remove it while it is still open. The new file takes
    // the folder's inherited permissions, as a file made there in place would.
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; handle == INVALID_HANDLE_VALUE; ++attempt) {
        std::string candidate = TemporaryNameFor(outputPath_, static_cast<unsigned long long>(attempt));
        handle = ::CreateFileW(LongWidePath(candidate).c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt + 1 == NameAttempts)
                throw InOutErrorFromWinError(error);
        } else {
            temporaryPath_ = std::move(candidate);
            temporary_.emplace(temporaryPath_);
        }
    }
    file_.emplace(PlatformFile(reinterpret_cast<std::intptr_t>(handle), temporaryPath_));
    if (!TemporaryFiles::Add(temporaryPath_)) {
        file_.reset();
        RemoveQuietly(temporaryPath_);
        throw std::runtime_error("Interrupted");
    }
}

TemporaryOutput::~TemporaryOutput()
{
    if (committed_ || !temporary_)
        return;
    file_.reset();
    TemporaryFiles::Forget(temporaryPath_);
    RemoveQuietly(temporaryPath_);
}

// A hard link under a hidden name first, moved over the kept name then:
// MoveFileExW replaces a link there itself.
void TemporaryOutput::KeepReplaced() const
{
    if (!keptAs_)
        return;
    const std::string kept = output_.Renamed(*keptAs_).Path();
    const std::wstring replaced = LongWidePath(outputPath_);
    for (int attempt = 0;; ++attempt) {
        const std::wstring candidate = LongWidePath(TemporaryNameFor(kept, static_cast<unsigned long long>(attempt)));
        if (!::CreateHardLinkW(candidate.c_str(), replaced.c_str(), nullptr)) {
            const DWORD error = ::GetLastError();
            if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt + 1 == NameAttempts)
                throw InOutErrorFromWinError(error);
            continue;
        }
        if (!::MoveFileExW(candidate.c_str(), LongWidePath(kept).c_str(), MOVEFILE_REPLACE_EXISTING)) {
            const DWORD error = ::GetLastError();
            ::DeleteFileW(candidate.c_str());
            throw InOutErrorFromWinError(error);
        }
        return;
    }
}

void TemporaryOutput::Commit()
{
    const std::wstring from = LongWidePath(temporaryPath_);
    const std::wstring to = LongWidePath(outputPath_);
    // The copy is no longer hidden once it has its name. MoveFileExW replaces
    // a link at the name itself, never what it points to.
    const bool renamed = TemporaryFiles::RenameUnlessAbandoned(*temporary_, [&] {
        if (!::SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_NORMAL))
            throw InOutErrorFromLastError();
        KeepReplaced();
        if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
            throw InOutErrorFromLastError();
    });
    if (!renamed)
        throw std::runtime_error("Interrupted");
    committed_ = true;
}

} // namespace kirilon
