#pragma once

#include "cli/options/convert_options.h"
#include "cli/report/console_lines.h"
#include "cli/report/progress_line.h"

#include <functional>

namespace kirilon::cli {

// What a mode on standard input does: its lines go to `console`, the bytes
// it reads to `counts`; it returns the exit status.
using StreamWork = std::function<int(ConsoleLines &console, ProgressCounts &counts)>;

// Does `work` under the progress line (when it shows), and returns its exit
// status. A failed read of standard input or write of standard output
// (EStreamError) ends it with the stream's failure line on standard error and
// the failure status.
int WorkOnStandardStreams(const ConvertOptions &options, const StreamWork &work);

} // namespace kirilon::cli
