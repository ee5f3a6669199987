/*
 * Covers the file handling that tests share, along with a plain conversion that serves as a
 * yardstick. Reading and writing are binary and throw on failure, so a broken set-up stops the
 * test instead of passing as a wrong result.
 */
#include "test_files.h"

#include "conversion/letter_table.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kirilon::test {

TemporaryFolder::~TemporaryFolder()
{
    // The error_code overload keeps remove_all from reporting failure by an exception, which would
    // end the program if it left a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(NativePath(path_), ignored);
}

void WriteFile(const std::string &path, const Bytes &content)
{
    std::ofstream file(NativePath(path), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(content.data()), static_cast<std::streamsize>(content.size()));
    // Flushing here brings a full disk to light before the function returns; a failed open is
    // caught by the same check.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path);
}

Bytes ReadFile(const std::string &path)
{
    std::ifstream file(NativePath(path), std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string &path)
{
    std::error_code ignored;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing. An error gives false.
    return std::filesystem::exists(std::filesystem::symlink_status(NativePath(path), ignored));
}

Bytes BytesOf(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

Bytes ConvertByteByByte(const Bytes &source, bool collapseSpaces)
{
    Bytes output;
    // Starts as something other than a space, so a space at the very beginning is kept.
    std::uint8_t lastWritten = 0x00;
    for (const std::uint8_t byte : source) {
        // Looks at the source byte but at the converted byte before it: a letter that converts to
        // 0x20 also swallows the spaces after it. Skipping leaves lastWritten at 0x20, so a run of
        // any length shrinks to one.
        if (collapseSpaces && byte == 0x20 && lastWritten == 0x20)
            continue;
        lastWritten = ConvertLetter(byte);
        output.push_back(lastWritten);
    }
    return output;
}

} // namespace kirilon::test
