#pragma once

#include <string>
#include <sys/types.h>

namespace kirilon::test {

// Makes an existing file truly read-only for as long as the object lives,
// also for root, whom permission bits do not stop: an unprivileged process
// takes the write bits away; root sets the immutable flag where the file
// system has one, or else binds the file read-only onto itself. Everything is
// undone in the destructor, also when the test has failed. On Windows the
// file gets the read-only attribute.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string &path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // False when no way worked; WhyNot() then says why, for the skip message.
    bool Active() const { return how_ != How::None; }
    const std::string &WhyNot() const { return whyNot_; }

private:
    enum class How { None, Permissions, Immutable, ReadOnlyBind, Attribute };

    bool TryPermissions();
    bool TryImmutable();
    bool TryReadOnlyBind();

    std::string path_;
    How how_ = How::None;
    mode_t mode_ = 0;
    std::string whyNot_;
};

// Whether this process can open `path` for writing, which a read-only file refuses.
bool CanOpenForWriting(const std::string &path);

// A tmpfs of `bytes` (and, unless 0, of `inodes` files and folders, its root
// included) mounted on a new folder `path`, unmounted and removed in the
// destructor. Only root can mount: Mounted() is false otherwise, and always
// on Windows.
class SmallTmpfs {
public:
    SmallTmpfs(const std::string &path, long bytes, long inodes = 0);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    bool Mounted() const { return mounted_; }
    const std::string &WhyNot() const { return whyNot_; }

private:
    std::string path_;
    bool mounted_ = false;
    std::string whyNot_;
};

} // namespace kirilon::test
