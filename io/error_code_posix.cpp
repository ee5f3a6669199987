#include "error_code_posix.h"

#include "io/in_out_error.h"
#include "io/platform_path.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>

namespace kirilon {

namespace {

// The folder part keeps its "/": where it names a folder that is the same
// folder, and where it names anything else stat fails, a "no" all the same.
bool FolderOfExists(const FileAt &file)
{
    struct stat info {};
    return ::fstatat(FolderDescriptorOf(file), FolderOf(file.name).c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode);
}

bool IsLink(const FileAt &file)
{
    struct stat info {};
    return ::fstatat(FolderDescriptorOf(file), file.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISLNK(info.st_mode);
}

// The code an errno stands for at `step`, or nothing for an errno passed on as it is.
std::optional<InOutCode> MappedCode(int error, const FileAt &path, FileStep step)
{
    switch (error) {
    case ENOENT: return FolderOfExists(path) ? InOutCode::FileNotFound : InOutCode::PathNotFound;
    case ELOOP:
        // The output is never written through a link at its own name: the
        // open refuses it with ELOOP, and that is "access denied".
        if (step == FileStep::OpenOutput && IsLink(path))
            return InOutCode::AccessDenied;
        return InOutCode::PathNotFound;
    case ENOTDIR:
    // A name too long for the file system, or a path whose folders go round
    // in a loop of links, names nothing that can be reached.
    case ENAMETOOLONG: return InOutCode::PathNotFound;
    case EMFILE:
    case ENFILE: return InOutCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return InOutCode::AccessDenied;
    case EISDIR:
        if (step == FileStep::OpenOutput)
            return InOutCode::AccessDenied;
        return std::nullopt;
    case ENOSPC:
    case EDQUOT: return InOutCode::DiskFull;
    default: return std::nullopt;
    }
}

// An errno passed on as it is gets the general text even where its number
// equals a code with a text of its own (EIO is 5, "access denied").
EInOutError ErrorFor(int error, const FileAt &path, FileStep step)
{
    // Opening a socket, or a device whose driver is missing, gives ENXIO.
    if (step == FileStep::OpenSource && error == ENXIO)
        return NotARegularFile();
    if (const auto code = MappedCode(error, path, step))
        return EInOutError(*code);
    return EInOutError(error, "I/O error " + std::to_string(error));
}

} // namespace

std::string SystemErrorText(int code)
{
    char buffer[256] = {};
    // The GNU strerror_r gives its own text, or the buffer's.
    const char *text = ::strerror_r(code, buffer, sizeof buffer);
    if (!text || *text == '\0')
        return "I/O error " + std::to_string(code);
    return text;
}

int InOutCodeFromErrno(int error, const std::string &path, FileStep step)
{
    return ErrorFor(error, path, step).Code();
}

int InOutCodeFromWriteErrno(int error, const std::string &path)
{
    return InOutCodeFromErrno(error, path, FileStep::Write);
}

EInOutError InOutErrorFromErrno(int error, const std::string &path, FileStep step)
{
    return ErrorFor(error, path, step);
}

EInOutError InOutErrorAt(int error, const FileAt &file, FileStep step)
{
    return ErrorFor(error, file, step);
}

EInOutError InOutErrorFromWriteErrno(int error, const std::string &path)
{
    return ErrorFor(error, path, FileStep::Write);
}

} // namespace kirilon
