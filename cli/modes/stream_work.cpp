#include "cli/modes/stream_work.h"

#include "cli/modes/stream_error.h"
#include "cli/options/exit_status.h"
#include "cli/report/failure_line.h"
#include "io/output_closed.h"

#include <cstdio>
#include <optional>

namespace kirilon::cli {

int WorkOnStandardStreams(const ConvertOptions &options, const StreamWork &work)
{
    ConsoleLines console;
    ProgressCounts counts;
    try {
        std::optional<ProgressLine> progress;
        if (ShowsProgress(options.quiet))
            StartProgress(progress, console, counts);
        return work(console, counts);
    } catch (const EOutputClosed &) {
        return ExitStatus::OutputClosed;   // quietly, as a pipeline expects
    } catch (const EStreamError &failure) {
        console.PrintLine(stderr, FailureLine(failure.Stream(), CommandFailureText(failure)));
        return ExitStatus::SomeFailed;
    }
}

} // namespace kirilon::cli
