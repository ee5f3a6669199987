/*
 * Runs a mode's work on the standard streams and maps each way it can end to an exit status.
 * Exceptions other than the three caught here pass on to the caller.
 */
#include "cli/modes/stream_work.h"

#include "cli/modes/stream_error.h"
#include "cli/options/exit_status.h"
#include "cli/report/failure_line.h"
#include "io/output_closed.h"
#include "cli/report/stream_names.h"
#include "conversion/unconvertible_text.h"

#include <cstdio>
#include <optional>

namespace kirilon::cli {

int WorkOnStandardStreams(const ConvertOptions &options, const StreamWork &work)
{
    // The console and the counts live outside the try block, so they outlast the progress line
    // that uses them and remain usable in the handlers.
    ConsoleLines console;
    ProgressCounts counts;
    try {
        // Leaving the try block destroys the progress line before a handler runs, so no failure
        // line is printed while it is still alive.
        std::optional<ProgressLine> progress;
        if (ShowsProgress(options.quiet))
            StartProgress(progress, console, counts);
        return work(console, counts);
    } catch (const EOutputClosed &) {
        return ExitStatus::OutputClosed;   // quietly, as a pipeline expects
    } catch (const EStreamError &failure) {
        console.PrintLine(stderr, FailureLine(failure.Stream(), CommandFailureText(failure)));
        return ExitStatus::SomeFailed;
    } catch (const UnconvertibleText &failure) {
        // What was converted before it has been written: a stream cannot take it back.
        console.PrintLine(stderr, FailureLine(StandardInputName, failure.what()));
        return ExitStatus::SomeFailed;
    }
}

} // namespace kirilon::cli
