/*
 * Finishes standard output and turns a failure there into the command's exit status.
 */
#include "cli/report/standard_output_status.h"

#include "cli/options/exit_status.h"
#include "cli/report/failure_line.h"
#include "cli/report/stream_names.h"
#include "io/console.h"

#include <cstdio>
#include <optional>

namespace kirilon::cli {

int StatusAfterStandardOutput(ConsoleLines &console, int status)
{
    const std::optional<int> failure = console.FinishStandardOutput();
    if (!failure)
        return status;
    // Tested before the error line is printed; this status replaces the one passed in, even when
    // that one already told of failed files.
    if (console.OutputClosed())
        return ExitStatus::OutputClosed;   // quietly, as a pipeline expects
    console.PrintLine(stderr, "kirilon-convert: " + FailureLine(Translated(StandardOutputName), StandardOutputFailureText(*failure)));
    return ExitStatus::SomeFailed;
}

} // namespace kirilon::cli
