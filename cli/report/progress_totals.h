#pragma once

#include "cli/options/convert_options.h"
#include "cli/report/progress_line.h"

namespace kirilon::cli {

// The totals the progress line shows for the files the options name or find:
// their number, and the bytes of those whose size can be read. From a walk of
// its own that keeps only the counts, since the run's walk hands its files on
// as it goes.
void CountJobs(const ConvertOptions &options, ProgressCounts &counts);

} // namespace kirilon::cli
