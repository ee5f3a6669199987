/*
 * Moves and reports the process-wide current directory through chdir and getcwd, and turns errno
 * into an EInOutError at the point of failure. When getcwd fails, the path as entered comes from
 * the /proc link instead, with the root as last resort.
 */
#include "directory.h"

#include "error_code_posix.h"
#include "in_out_error.h"

#include <cerrno>
#include <climits>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace kirilon {

void ChangeDirectory(const std::string &path)
{
    if (::chdir(path.c_str()) != 0)
        throw InOutErrorFromErrno(errno, path);
}

std::string CurrentDirectory()
{
    std::vector<char> buffer(PATH_MAX);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            throw InOutErrorFromErrno(errno, ".");
        // ERANGE means the path did not fit, so a buffer of 4096 grows to 8192 and getcwd is asked
        // again.
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string CurrentDirectoryPathAsEntered()
{
    try {
        return CurrentDirectory();
    } catch (...) {
        // getcwd gives nothing for a removed folder; the kernel still knows its
        // last path, and marks it " (deleted)".
    }
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = ::readlink("/proc/self/cwd", buffer.data(), buffer.size());
    // readlink adds no terminating zero and cuts a long path silently, so a completely filled
    // buffer counts as cut off.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size() || buffer[0] != '/')
        return "/";
    std::string path(buffer.data(), static_cast<std::size_t>(length));
    constexpr std::string_view removedMark = " (deleted)";
    if (path.ends_with(removedMark))
        path.resize(path.size() - removedMark.size());
    return path;
}

bool IsRemovableDrive(const std::string &) noexcept
{
    return false;
}

} // namespace kirilon
