/*
 * Judges a file's code page from a sample of its bytes, read into the caller's buffer.
 */
#include "conversion/file_code_page.h"

#include "io/platform_file.h"

namespace kirilon {

CodePageVerdict JudgeFileCodePage(const std::string &path, std::span<std::uint8_t> sample)
{
    PlatformFile file = PlatformFile::OpenSource(path);
    // ReadAt takes a position, so the lambda moves it on by what each read returned.
    std::int64_t offset = 0;
    const std::size_t length = FillSample(sample, [&](std::span<std::uint8_t> rest) {
        const std::size_t got = file.ReadAt(offset, rest);
        offset += static_cast<std::int64_t>(got);
        return got;
    });
    return JudgeCodePage(sample.first(length));
}

} // namespace kirilon
