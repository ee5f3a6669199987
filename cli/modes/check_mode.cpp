#include "cli/modes/check_mode.h"

#include "cli/modes/file_jobs.h"
#include "cli/modes/standard_input_conversion.h"
#include "cli/modes/stream_work.h"
#include "cli/options/exit_status.h"
#include "cli/report/standard_output_status.h"
#include "cli/report/stream_names.h"
#include "cli/report/verdict_lines.h"
#include "io/in_out_error.h"
#include "verdict/file_code_page.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace kirilon::cli {

namespace {

CodePageVerdict JudgeFile(const std::string &path, HandleShortage &shortage)
{
    // One sample buffer for each worker, kept for every file it judges: a
    // buffer this size taken and given back per file costs the system more
    // than the verdict itself.
    thread_local std::array<std::uint8_t, VerdictSampleSize> sample;
    CodePageVerdict verdict = CodePageVerdict::NoCyrillic;
    shortage.Run([&] { verdict = JudgeFileCodePage(path, sample); });
    return verdict;
}

// --check judges every file, an output of another file of the run too:
// nothing is written, and that output is the one most worth a look.
JobOutcome CheckJob(const FileJob &job, HandleShortage &shortage)
{
    if (job.kind == FileJob::Kind::Failed)
        return {JobOutcome::Kind::Failed, job.failure, {}};
    if (job.kind == FileJob::Kind::Link)
        return {JobOutcome::Kind::LinkNotFollowed, {}, {}};
    try {
        return {JobOutcome::Kind::Checked, {}, JudgeFile(job.path, shortage)};
    } catch (const EInOutError &failure) {
        return {JobOutcome::Kind::Failed, CommandFailureText(failure), {}};
    }
}

int CheckStandardInput(const ConvertOptions &options)
{
    return WorkOnStandardStreams(options, [](ConsoleLines &console, ProgressCounts &) {
        console.PrintLine(stdout, VerdictLine(StandardInputName, JudgeStandardInput()));
        return StatusAfterStandardOutput(console, ExitStatus::AllConverted);
    });
}

} // namespace

int CheckFiles(const ConvertOptions &options)
{
    if (options.IsFilter())
        return CheckStandardInput(options);
    return RunFileJobs(options, [](const FileJob &job, ProgressCounts &, HandleShortage &shortage, ConversionBuffers &) {
        return CheckJob(job, shortage);
    });
}

} // namespace kirilon::cli
