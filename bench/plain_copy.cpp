/*
 * Copies a file through plain system calls and evicts a file from the page cache; failures are
 * thrown as exceptions.
 */
#include "plain_copy.h"

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace kirilon::bench {

void CopyFile(const std::string &from, const std::string &to, std::size_t bufferSize)
{
    const int source = ::open(from.c_str(), O_RDONLY);
    const int output = ::open(to.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (source < 0 || output < 0)
        throw std::runtime_error("cannot open the files to copy");
    std::vector<char> buffer(bufferSize);
    ssize_t count;
    // read gives 0 at the end and a negative value on error; both end the loop, and the check on
    // count below tells them apart.
    while ((count = ::read(source, buffer.data(), buffer.size())) > 0) {
        if (::write(output, buffer.data(), static_cast<std::size_t>(count)) != count)
            throw std::runtime_error("copy: write failed");
    }
    ::close(source);
    if (count < 0 || ::close(output) != 0)
        throw std::runtime_error("copy failed");
}

void DropFromCache(const std::string &path)
{
    const int handle = ::open(path.c_str(), O_RDONLY);
    if (handle < 0)
        throw std::runtime_error("cannot open " + path);
    // fsync comes first because the advice does not drop pages still waiting to be written. Length
    // 0 means up to the file's end.
    const bool dropped = ::fsync(handle) == 0 && ::posix_fadvise(handle, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(handle);
    if (!dropped)
        throw std::runtime_error("cannot drop " + path + " from the page cache");
}

} // namespace kirilon::bench
