#include "cli/report/progress_totals.h"

#include "cli/walk/file_walk.h"
#include "io/platform_path.h"

#include <filesystem>
#include <system_error>

namespace kirilon::cli {

void CountJobs(const ConvertOptions &options, ProgressCounts &counts)
{
    WalkJobs(options.paths, {options.recursive, options.mask, options.followLinks}, [&](FileJob job) {
        ++counts.filesTotal;
        std::error_code failed;
        const auto size = std::filesystem::file_size(FileSystemPath(job.path), failed);
        if (job.kind != FileJob::Kind::Failed && job.kind != FileJob::Kind::Link && !failed)
            counts.bytesTotal += static_cast<std::int64_t>(size);
    });
}

} // namespace kirilon::cli
