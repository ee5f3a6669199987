/*
 * Makes a file whose later part sits on disk space that no longer exists. Make builds an ext4
 * image, attaches it to a loop device, mounts it and writes the content, then asks the file system
 * where byte `readable` lies and truncates the image at that place. The order matters: the data
 * must be on the disk before it is located, and the cached pages dropped before the cut counts. A
 * step that fails leaves its reason in whyNot_ and active_ false, and the destructor takes down
 * whatever had been set up by then.
 */
#include "failing_read_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kirilon::test {

namespace {

// True only when the shell command exits with 0. Its output is thrown away, so the tools' messages
// don't mix with the test's.
bool Run(const std::string &command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Gives the command's standard output without trailing newlines and spaces, so "/dev/loop0\n" can
// be used as a device name at once. The result is empty when the command could not be started or
// printed nothing, which the caller takes as failure.
std::string OutputOf(const std::string &command)
{
    std::string output;
    if (std::FILE *pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        std::array<char, 256> buffer {};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
            output += buffer.data();
        ::pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

// Where on the disk the file's byte at `offset` lies, when the file lies in
// one piece from there to its end; -1 otherwise.
std::int64_t DiskOffsetOf(int handle, std::int64_t offset)
{
    // fiemap ends in an array without a size of its own, so the buffer adds room for the single
    // extent asked for.
    alignas(fiemap) std::array<std::uint8_t, sizeof(fiemap) + sizeof(fiemap_extent)> buffer {};
    auto &request = *reinterpret_cast<fiemap *>(buffer.data());
    request.fm_start = static_cast<std::uint64_t>(offset);
    request.fm_length = FIEMAP_MAX_OFFSET;
    // SYNC has the file's data written out first; until then ext4 may not have chosen the disk
    // blocks.
    request.fm_flags = FIEMAP_FLAG_SYNC;
    request.fm_extent_count = 1;
    if (::ioctl(handle, FS_IOC_FIEMAP, &request) != 0 || request.fm_mapped_extents != 1)
        return -1;
    const fiemap_extent &extent = request.fm_extents[0];
    // Without the LAST flag more extents follow, and a single cut of the image would not reliably
    // take away the rest of the file.
    if ((extent.fe_flags & FIEMAP_EXTENT_LAST) == 0)
        return -1;
    // The extent may begin before offset, so the distance into it is added. With fe_logical 0,
    // fe_physical 1048576 and offset 4096 the result is 1052672.
    return static_cast<std::int64_t>(extent.fe_physical + (static_cast<std::uint64_t>(offset) - extent.fe_logical));
}

} // namespace

FailingReadFile::FailingReadFile(const std::string &mountPoint, const std::vector<std::uint8_t> &content,
                                 std::int64_t readable)
    : mountPoint_(mountPoint), image_(mountPoint + ".img"), path_(mountPoint + "/report.prn")
{
    active_ = Make(content, readable);
}

bool FailingReadFile::Make(const std::vector<std::uint8_t> &content, std::int64_t readable)
{
    if (::geteuid() != 0) {
        whyNot_ = "only root can set up a loop device";
        return false;
    }
    // No journal: the file system writes nothing of its own past the file.
    const std::string size = std::to_string(content.size() / (1024 * 1024) + 16) + "M";
    // The size is the content in whole MiB plus 16 for the file system's own data: 100 bytes give
    // 16M, 3 MiB give 19M. -F is needed because mkfs.ext4 otherwise asks before formatting a plain
    // file.
    if (!Run("truncate -s " + size + " '" + image_ + "'") ||
        !Run("mkfs.ext4 -q -F -O ^has_journal -b 4096 '" + image_ + "'")) {
        whyNot_ = "cannot make an ext4 image (mkfs.ext4)";
        return false;
    }
    // Kept in a member at once, so that the destructor detaches the device even when a later step
    // fails.
    device_ = OutputOf("losetup --find --show '" + image_ + "'");
    if (device_.empty()) {
        whyNot_ = "no free loop device";
        return false;
    }
    if (::mkdir(mountPoint_.c_str(), 0755) != 0 || ::mount(device_.c_str(), mountPoint_.c_str(), "ext4", 0, nullptr) != 0) {
        whyNot_ = "cannot mount the image";
        return false;
    }
    mounted_ = true;

    const int handle = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (handle < 0) {
        whyNot_ = "cannot write the file";
        return false;
    }
    // fsync must come before the DONTNEED advice below, as dirty pages are not dropped from the
    // cache.
    bool written = ::write(handle, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
                   ::fsync(handle) == 0;
    const std::int64_t cut = written ? DiskOffsetOf(handle, readable) : -1;
    // The pages must come from the disk, not from the cache.
    written = written && ::posix_fadvise(handle, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(handle);
    if (!written || cut < 0) {
        whyNot_ = "the file does not lie in one piece on the disk";
        return false;
    }
    // The loop device keeps its old size until losetup -c makes it read the image's size again.
    if (!Run("truncate -s " + std::to_string(cut) + " '" + image_ + "'") || !Run("losetup -c " + device_)) {
        whyNot_ = "cannot cut the loop device short";
        return false;
    }
    return true;
}

int FailingReadFile::ErrorCode() const
{
    // The error Linux reports for a read past the end of the block device.
    return EIO;
}

FailingReadFile::~FailingReadFile()
{
    // Undone in reverse order: the mount holds the device, and the device holds the image.
    // MNT_DETACH lets the unmount succeed even while a test still has the file open.
    if (mounted_) {
        ::umount2(mountPoint_.c_str(), MNT_DETACH);
        ::rmdir(mountPoint_.c_str());
    }
    if (!device_.empty())
        Run("losetup -d " + device_);
    ::unlink(image_.c_str());
}

} // namespace kirilon::test
