#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kirilon::test {

// A file whose reads fail from a given offset on, as a failing disk does: a
// small ext4 disk on a loop device holds `content`, and the device is then cut
// off just past the file's first `readable` bytes, so that reading on from
// there gives EIO. The device and its image go with the object. Needs root,
// a free loop device and mkfs.ext4; Active() is false otherwise.
class FailingReadFile {
public:
    FailingReadFile(const std::string &mountPoint, const std::vector<std::uint8_t> &content, std::int64_t readable);
    ~FailingReadFile();
    FailingReadFile(const FailingReadFile &) = delete;
    FailingReadFile &operator=(const FailingReadFile &) = delete;

    bool Active() const { return active_; }
    const std::string &WhyNot() const { return whyNot_; }
    const std::string &Path() const { return path_; }
    int ErrorCode() const;

private:
    bool Make(const std::vector<std::uint8_t> &content, std::int64_t readable);

    std::string mountPoint_;
    std::string image_;
    std::string device_;
    std::string path_;
    bool mounted_ = false;
    bool active_ = false;
    std::string whyNot_;
};

} // namespace kirilon::test
