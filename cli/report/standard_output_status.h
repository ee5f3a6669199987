#pragma once

#include "cli/report/console_lines.h"

namespace kirilon::cli {

// The exit status once standard output has taken what the console still
// holds for it: `status`, or the failure status after a line on standard
// error when standard output could not take the report's lines. That is the
// command's own failure, after the files' (whose copies are written all the
// same).
int StatusAfterStandardOutput(ConsoleLines &console, int status);

} // namespace kirilon::cli
