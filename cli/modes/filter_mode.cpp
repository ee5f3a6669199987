/*
 * Runs the conversion of standard input inside WorkOnStandardStreams, which supplies the console
 * and the counts and turns stream failures into exit statuses. What is left here is the refusal: a
 * verdict coming back means the input was left alone.
 */
#include "cli/modes/filter_mode.h"

#include "cli/modes/standard_input_conversion.h"
#include "cli/modes/stream_work.h"
#include "cli/options/exit_status.h"
#include "cli/report/stream_names.h"
#include "cli/report/verdict_lines.h"

#include <cstdio>

namespace kirilon::cli {

int ConvertFilter(const ConvertOptions &options)
{
    // Capturing options by reference is sound because the work is called before
    // WorkOnStandardStreams returns.
    return WorkOnStandardStreams(options, [&options](ConsoleLines &console, ProgressCounts &counts) {
        const auto verdict = ConvertStandardInput(options.conversion, {!options.force, options.sourceFromVerdict}, counts);
        if (verdict) {
            // Nothing reached standard output: a pipeline sees the refusal.
            console.PrintLine(stderr, NotConvertedLine(Translated(StandardInputName), *verdict, ReadAsOf(options)));
            return ExitStatus::SomeFailed;
        }
        return ExitStatus::AllConverted;
    });
}

} // namespace kirilon::cli
