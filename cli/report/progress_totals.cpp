/*
 * Sums up the expected work before the run and evens out the byte count for files that end early.
 */
#include "cli/report/progress_totals.h"

#include "cli/walk/file_walk.h"
#include "io/platform_path.h"

#include <filesystem>
#include <system_error>

namespace kirilon::cli {

namespace {

// The size as counted: none when it cannot be read.
std::int64_t CountedSize(const std::string &path)
{
    // Given an error code, file_size reports a failure there instead of throwing, and the file
    // counts as 0 bytes.
    std::error_code failed;
    const auto size = std::filesystem::file_size(FileSystemPath(path), failed);
    return failed ? 0 : static_cast<std::int64_t>(size);
}

} // namespace

void CountJobs(const ConvertOptions &options, const WalkOptions &walk, ProgressCounts &counts)
{
    WalkJobs(options.paths, walk, [&](FileJob job) {
        ++counts.filesTotal;
        if (job.kind == FileJob::Kind::Convert && !options.check)
            counts.bytesTotal += CountedSize(job.path);
    });
}

void CountRestOf(const std::string &path, BytesCounter &counter)
{
    // For 1000 bytes with 300 counted, 700 are added; zero or less adds nothing.
    const std::int64_t rest = CountedSize(path) - counter.Counted();
    if (rest > 0)
        counter.AdvanceBy(static_cast<std::size_t>(rest));
}

} // namespace kirilon::cli
