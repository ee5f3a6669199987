#pragma once

#include "conversion/line_ends.h"

#include <cstdint>
#include <filesystem>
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

// The files this process has open (descriptors on Linux, file handles on
// Windows): a run must leave the count as it found it.
int OpenFileCount();

// A path of UTF-8 bytes as the standard library takes it: the bytes as they
// are on Linux, UTF-16 on Windows.
std::filesystem::path NativePath(const std::string &path);

// The conversion written the plain way, one byte at a time straight from the
// rules: ConvertLetter for each byte, and with collapseSpaces a source space
// dropped when the last written byte is a space.
Bytes ConvertByteByByte(const Bytes &source, bool collapseSpaces);

// What the line-end rule means, said the plain way on a whole text: with LF,
// each CR LF becomes LF; with CR LF, each LF that no CR comes before becomes
// CR LF; every other byte stays.
Bytes WithLineEnds(const Bytes &text, LineEnds ends);

} // namespace kirilon::test
