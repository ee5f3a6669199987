/*
 * Takes both stamps from a single statx call and subtracts them as seconds in double.
 */
#include "file_stamps.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>

namespace kirilon::bench {

namespace {

double Seconds(const statx_timestamp &stamp)
{
    // At 1.7e9 seconds a double steps by about 0.24 microseconds, so finer nanoseconds are lost.
    return static_cast<double>(stamp.tv_sec) + static_cast<double>(stamp.tv_nsec) * 1e-9;
}

} // namespace

double SecondsFromCreationToLastWrite(const std::string &path)
{
    struct statx status {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &status) != 0)
        throw std::runtime_error("cannot look at " + path);
    // statx can succeed without a birth time; only the returned mask tells.
    if ((status.stx_mask & STATX_BTIME) == 0)
        throw std::runtime_error("the file system keeps no creation time for " + path);
    return Seconds(status.stx_mtime) - Seconds(status.stx_btime);
}

} // namespace kirilon::bench
