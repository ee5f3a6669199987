/*
 * Tests for spare descriptors by really opening /dev/null as often as asked and closing it all
 * again, and reads the process's soft descriptor limit.
 */
#include "handle_headroom.h"

#include "error_code_posix.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace kirilon {

void CheckHandlesLeft(int count)
{
    std::vector<int> opened;
    int error = 0;
    while (static_cast<int>(opened.size()) < count) {
        const int handle = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (handle < 0) {
            error = errno;
            break;
        }
        opened.push_back(handle);
    }
    // Closed before the throw, so the descriptors are free again when the caller hears of the
    // failure; error was saved because close may change errno.
    for (const int handle : opened)
        ::close(handle);
    if (error != 0)
        throw InOutErrorFromErrno(error, "/dev/null");
}

} // namespace kirilon

#include <climits>
#include <sys/resource.h>

namespace kirilon {

int OpenFilesAllowed() noexcept
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > INT_MAX)
        return INT_MAX;
    return static_cast<int>(limit.rlim_cur);
}

} // namespace kirilon
