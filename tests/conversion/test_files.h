#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kirilon::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    const std::string &Path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteFile(const std::string &path, const Bytes &content);
Bytes ReadFile(const std::string &path);
bool FileExists(const std::string &path);
Bytes BytesOf(const std::string &text);

// The descriptors this process has open: a run must leave the count as it found it.
int OpenFileCount();

// The conversion written the plain way, one byte at a time straight from the
// rules: ConvertLetter for each byte, and with collapseSpaces a source space
// dropped when the last written byte is a space.
Bytes ConvertByteByByte(const Bytes &source, bool collapseSpaces);

} // namespace kirilon::test
