/*
 * Turns an errno value into an in/out error: the number is first mapped to a code, with a full
 * disk or quota singled out for writes, and the error is built from both.
 */
#include "posix_error_code.h"

#include "in_out_error.h"

#include <cerrno>
#include <sys/stat.h>

namespace kirilon {

namespace {

bool FolderOfExists(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    // "report.txt" gives ".", "/report.txt" gives "/", "a/b.txt" gives "a".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsMappedErrno(int error)
{
    switch (error) {
    case ENOENT: case ENOTDIR: case EMFILE: case ENFILE:
    case EACCES: case EPERM: case EROFS: case ENOSPC: case EDQUOT: return true;
    default: return false;
    }
}

EInOutError ErrorFor(int error, int code)
{
    // An unmapped errno becomes its own code, which may already mean something else: EIO is 5 on
    // Linux, the code EACCES maps to. The plain numbered text keeps the two apart.
    if (!IsMappedErrno(error) && EInOutError::MessageFor(code) != "I/O error " + std::to_string(code))
        return EInOutError(code, "I/O error " + std::to_string(code));
    return EInOutError(code);
}

} // namespace

int InOutCodeFromErrno(int error, const std::string &path)
{
    switch (error) {
    // ENOENT does not say whether the file or its folder is missing, so the folder is looked up.
    case ENOENT: return FolderOfExists(path) ? 2 : 3;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS: return 5;
    default: return error;
    }
}

int InOutCodeFromWriteErrno(int error, const std::string &path)
{
    if (error == ENOSPC || error == EDQUOT)
        return 101;
    return InOutCodeFromErrno(error, path);
}

EInOutError InOutErrorFromErrno(int error, const std::string &path)
{
    return ErrorFor(error, InOutCodeFromErrno(error, path));
}

EInOutError InOutErrorFromWriteErrno(int error, const std::string &path)
{
    return ErrorFor(error, InOutCodeFromWriteErrno(error, path));
}

} // namespace kirilon
