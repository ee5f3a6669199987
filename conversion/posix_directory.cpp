/*
 * Changes and reads the process's current folder, turning a failed call into an exception built
 * from errno.
 */
#include "directory.h"

#include "in_out_error.h"
#include "posix_error_code.h"

#include <cerrno>
#include <climits>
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
        // ERANGE means only that the path did not fit, so the buffer doubles and getcwd runs
        // again.
        if (errno != ERANGE)
            throw InOutErrorFromErrno(errno, ".");
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace kirilon
