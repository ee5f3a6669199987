#pragma once

#include "cli/options/convert_options.h"
#include "cli/report/bytes_counter.h"
#include "cli/report/progress_line.h"
#include "cli/walk/file_walk.h"

#include <string>

namespace kirilon::cli {

// The totals the progress line shows for the files the options name or find:
// their number, and the bytes of those that will be converted (not another
// file's output, which is skipped, nor any under --check, which reads only
// the first bytes) whose size can be read. From a walk of its own that keeps
// only the counts, since the run's walk hands its files on as it goes.
// `walk` is what the run's walk is given.
void CountJobs(const ConvertOptions &options, const WalkOptions &walk, ProgressCounts &counts);

// A file whose conversion ended before its end (left for its code page, or
// failed) advances the bar by the rest of the size counted for it, so that
// the bar still reaches its total.
void CountRestOf(const std::string &path, BytesCounter &counter);

} // namespace kirilon::cli
