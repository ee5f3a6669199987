/*
 * Gives tests whole-file reading and writing, and plain reference versions of the conversion and
 * the line-end rule to compare real results with. Paths go through NativePath before they reach
 * the standard library. The reference functions return new buffers and leave their input alone.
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
    std::error_code ignored;
    std::filesystem::remove_all(NativePath(path_), ignored);
}

void WriteFile(const std::string &path, const Bytes &content)
{
    std::ofstream file(NativePath(path), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(content.data()), static_cast<std::streamsize>(content.size()));
    // Small writes sit in the stream's buffer, so an error may show only here; the destructor
    // would swallow it.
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
    // symlink_status does not follow links, so a dangling link counts as existing; a failed query
    // counts as absent.
    return std::filesystem::exists(std::filesystem::symlink_status(NativePath(path), ignored));
}

Bytes BytesOf(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

Bytes ConvertByteByByte(const Bytes &source, bool collapseSpaces)
{
    Bytes output;
    // Starting from a non-space keeps a leading space.
    std::uint8_t lastWritten = 0x00;
    for (const std::uint8_t byte : source) {
        if (collapseSpaces && byte == 0x20 && lastWritten == 0x20)
            continue;
        lastWritten = ConvertLetter(byte);
        output.push_back(lastWritten);
    }
    return output;
}

Bytes WithLineEnds(const Bytes &text, LineEnds ends)
{
    Bytes output;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both neighbours are read from the source, so an existing CR LF gains no second CR and a
        // lone CR stays.
        const bool crBefore = i > 0 && text[i - 1] == '\r';
        const bool lfAfter = i + 1 < text.size() && text[i + 1] == '\n';
        if (ends == LineEnds::Lf && text[i] == '\r' && lfAfter)
            continue;
        if (ends == LineEnds::Crlf && text[i] == '\n' && !crBefore)
            output.push_back('\r');
        output.push_back(text[i]);
    }
    return output;
}

} // namespace kirilon::test
