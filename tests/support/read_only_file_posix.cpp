/*
 * Puts a file or a small disk into a state where writing fails, and takes that state back
 * afterwards. The ReadOnlyFile constructor picks a method by the effective user: permission bits
 * for ordinary users, the immutable flag and then a read-only bind mount for root. how_ records
 * which one worked, and the destructor undoes exactly that one. SmallTmpfs follows the same
 * pattern with mounted_. Failures are not thrown but kept as text for the test to show.
 */
#include "read_only_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kirilon::test {

namespace {

// Reads errno, so it has to be called before any further system call can overwrite it.
std::string ErrorText() { return std::strerror(errno); }

// The file's attribute flags through the descriptor, as chattr does it.
bool ChangeImmutableFlag(const std::string &path, bool immutable)
{
    // Read-only access is enough to change the flags, and it is the only kind that works for
    // clearing: an immutable file can't be opened for writing.
    const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(handle, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The flags are read first and only this one bit is changed, so the file's other
        // attributes survive.
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(handle, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(handle);
    return done;
}

} // namespace

ReadOnlyFile::ReadOnlyFile(const std::string &path) : path_(path)
{
    // Decided by user because chmod would succeed for root too, yet would not stop root from
    // writing.
    if (::geteuid() != 0) {
        if (TryPermissions())
            how_ = How::Permissions;
    } else if (TryImmutable()) {
        how_ = How::Immutable;
    } else if (TryReadOnlyBind()) {
        how_ = How::ReadOnlyBind;
    }
}

ReadOnlyFile::~ReadOnlyFile()
{
    switch (how_) {
    case How::Permissions: ::chmod(path_.c_str(), mode_); break;
    case How::Immutable: ChangeImmutableFlag(path_, false); break;
    case How::ReadOnlyBind: ::umount2(path_.c_str(), MNT_DETACH); break;
    case How::Attribute:
    case How::None: break;
    }
}

bool ReadOnlyFile::TryPermissions()
{
    struct stat status {};
    // Clears write permission for owner, group and others: 0644 becomes 0444. mode_ is stored only
    // after success, for the destructor to put back.
    if (::stat(path_.c_str(), &status) != 0 || ::chmod(path_.c_str(), status.st_mode & ~0222) != 0) {
        whyNot_ = "cannot take the write bits away: " + ErrorText();
        return false;
    }
    mode_ = status.st_mode;
    return true;
}

bool ReadOnlyFile::TryImmutable()
{
    if (ChangeImmutableFlag(path_, true))
        return true;
    // Stays set even when the bind mount then works, so WhyNot() has meaning only while Active()
    // is false.
    whyNot_ = "no immutable flag here (" + ErrorText() + ")";
    return false;
}

bool ReadOnlyFile::TryReadOnlyBind()
{
    if (::mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        whyNot_ += ", no bind mount (" + ErrorText() + ")";
        return false;
    }
    // Takes a second call because Linux ignores MS_RDONLY when a bind mount is first made. MS_BIND
    // together with MS_REMOUNT limits the change to this mount and leaves the rest of the file
    // system writable.
    if (::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        whyNot_ += ", no read-only remount (" + ErrorText() + ")";
        ::umount2(path_.c_str(), MNT_DETACH);
        // The half-made mount has been removed here because how_ stays None and the destructor
        // would leave it in place.
        return false;
    }
    return true;
}

bool CanOpenForWriting(const std::string &path)
{
    // Neither O_CREAT nor O_TRUNC is given, so the probe leaves the content alone and a missing
    // file gives false.
    const int handle = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    ::close(handle);
    return true;
}

SmallTmpfs::SmallTmpfs(const std::string &path, long bytes, long inodes) : path_(path)
{
    if (::geteuid() != 0) {
        whyNot_ = "only root can mount a tmpfs";
        return;
    }
    // mkdir also fails when the folder exists already, so the rmdir calls here and in the
    // destructor only ever concern a folder made by this object.
    if (::mkdir(path_.c_str(), 0755) != 0) {
        whyNot_ = "cannot create the mount point: " + ErrorText();
        return;
    }
    // For example "size=65536,nr_inodes=10"; without the second part the kernel's default inode
    // limit applies.
    std::string options = "size=" + std::to_string(bytes);
    if (inodes > 0)
        options += ",nr_inodes=" + std::to_string(inodes);
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_) {
        // The text is taken before rmdir, which could change errno.
        whyNot_ = "cannot mount a tmpfs: " + ErrorText();
        ::rmdir(path_.c_str());
    }
}

SmallTmpfs::~SmallTmpfs()
{
    if (mounted_) {
        ::umount2(path_.c_str(), MNT_DETACH);
        ::rmdir(path_.c_str());
    }
}

} // namespace kirilon::test
