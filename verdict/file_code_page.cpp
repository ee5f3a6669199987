#include "verdict/file_code_page.h"

#include "verdict/code_page_judge.h"
#include "io/platform_file.h"

#include <algorithm>

namespace kirilon {

namespace {

// Most files are settled by their first few KiB: the rest of the sample is
// read only when the verdict needs it, in reads that double in size.
constexpr std::size_t FirstRead = 4 * 1024;

} // namespace

CodePageVerdict JudgeFileCodePage(const std::string &path, std::span<std::uint8_t> sample)
{
    PlatformFile file = PlatformFile::OpenSource(path);
    sample = sample.first(std::min(sample.size(), VerdictSampleSize));
    CodePageJudge judge;
    std::size_t length = 0;
    std::size_t read = FirstRead;
    while (length < sample.size()) {
        const std::size_t want = std::min(read, sample.size() - length);
        read *= 2;
        const std::size_t got = file.ReadAt(static_cast<std::int64_t>(length), sample.subspan(length, want));
        if (got == 0)
            break;
        const bool settled = judge.TakeUntilSettled(sample.subspan(length, got));
        length += got;
        if (settled)
            break;
    }
    return judge.Verdict();
}

} // namespace kirilon
