#pragma once

#include "cli/options/convert_options.h"
#include "cli/report/progress_line.h"
#include "cli/walk/file_walk.h"
#include "cli/walk/handle_shortage.h"
#include "cli/walk/job_queue.h"
#include "run/conversion_buffers.h"

#include <functional>

namespace kirilon::cli {

// The work of one job of a mode over files: the outcome for `job`. Its opens
// go through the run's `shortage`, its bytes are added to `counts`, and
// `buffers` are those of the worker that does it.
using FileJobWork = std::function<JobOutcome(const FileJob &job, ProgressCounts &counts, HandleShortage &shortage,
                                             ConversionBuffers &buffers)>;

// Does `work` on every file the options name or find, on the options' workers
// while the walk goes on, and prints a line for each in that order, then the
// summary (see Report); returns the exit status. A folder named without -r is
// a usage error before anything runs. A failure `work` raises is its job's
// outcome. An interruption prints what has finished by then and ends the
// process.
int RunFileJobs(const ConvertOptions &options, const FileJobWork &work);

} // namespace kirilon::cli
