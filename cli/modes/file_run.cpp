#include "cli/modes/file_run.h"

#include "io/console.h"
#include "cli/report/console_lines.h"
#include "cli/options/exit_status.h"
#include "cli/walk/file_walk.h"
#include "cli/modes/standard_input_conversion.h"
#include "cli/report/stream_names.h"
#include "cli/walk/handle_shortage.h"
#include "io/interruption.h"
#include "cli/walk/job_queue.h"
#include "cli/report/progress_line.h"
#include "cli/report/report.h"
#include "cli/report/verdict_lines.h"
#include "cli/report/bytes_counter.h"
#include "cli/report/failure_line.h"
#include "cli/report/progress_totals.h"
#include "cli/report/standard_output_status.h"
#include "run/convert_file.h"
#include "verdict/file_code_page.h"
#include "io/temporary_files.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <optional>

namespace kirilon::cli {

namespace {

// How long an interruption waits for the jobs under way to stop: each stops
// at its next block, unless a disk keeps it waiting.
constexpr std::chrono::seconds InterruptionPatience {2};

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
    try {
        return {JobOutcome::Kind::Checked, {}, JudgeFile(job.path, shortage)};
    } catch (const EInOutError &failure) {
        return {JobOutcome::Kind::Failed, failure.what(), {}};
    }
}

// Each file is judged before its output is opened, from the first bytes its
// run reads: one that is clearly in another code page is left as it is, with
// nothing at its output's name touched. Each copy is written whole into a
// hidden file beside its output and takes the output's name only when
// complete: an interrupted or failed run never leaves a truncated copy under
// the name of a finished one.
JobOutcome RunJob(const FileJob &job, const ConvertOptions &options, ProgressCounts &counts, HandleShortage &shortage,
                  ConversionBuffers &buffers)
{
    if (options.check)
        return CheckJob(job, shortage);
    switch (job.kind) {
    case FileJob::Kind::Skip: return {JobOutcome::Kind::Skipped, {}};
    case FileJob::Kind::Failed: return {JobOutcome::Kind::Failed, job.failure};
    case FileJob::Kind::Convert: break;
    }
    try {
        BytesCounter counter(counts.bytesDone);
        const RunOptions run {!options.force, job.outputSeenFree ? OutputNameSeen::Free : OutputNameSeen::Unknown};
        std::optional<CodePageVerdict> refusal;
        shortage.Run([&] {
            refusal = ConvertFile(job.path, !options.keepSpaces, counter, OutputMode::Whole, buffers, run);
        });
        if (refusal)
            return {JobOutcome::Kind::NotIn866, {}, *refusal};
        return {JobOutcome::Kind::Converted, {}};
    } catch (const EInOutError &failure) {
        return {JobOutcome::Kind::Failed, failure.what()};
    }
}

// Every failure as the job's outcome, so that the report always hears of it.
JobOutcome RunJobCatching(const FileJob &job, const ConvertOptions &options, ProgressCounts &counts,
                          HandleShortage &shortage, ConversionBuffers &buffers)
{
    try {
        return RunJob(job, options, counts, shortage, buffers);
    } catch (const std::exception &failure) {
        return {JobOutcome::Kind::Failed, failure.what()};
    } catch (...) {
        return {JobOutcome::Kind::Failed, "Unknown failure"};
    }
}

// Jobs waiting for their line at most: enough that every worker finds the
// next file ready while one large file holds up the lines, few enough that
// memory stays small whatever the number of files.
constexpr std::size_t JobsWaiting = 4096;

} // namespace

int ConvertFiles(const ConvertOptions &options)
{
    try {
        CheckPaths(options.paths, {options.recursive, options.mask});
    } catch (const UsageError &failure) {
        ReportUsageError(failure.what());
        return ExitStatus::UsageError;
    }
    KeepRunningOnClosedPipe();

    ProgressCounts counts;
    const bool showsProgress = ShowsProgress(options.quiet);
    if (showsProgress)
        CountJobs(options, counts);
    ConsoleLines console;
    Report report(console, options.quiet, options.check);
    // First of all threads, so that the signals reach the watcher alone.
    const InterruptionWatch watch([&](int exitStatus) {
        TemporaryFiles::AbandonAll();
        console.EndProgress();
        report.PrintInterrupted(InterruptionPatience);
        console.FinishStandardOutput();
        std::fflush(stderr);
        EndProcess(exitStatus);
    });
    HandleShortage shortage;
    {
        std::optional<ProgressLine> progress;
        if (showsProgress)
            StartProgress(progress, console, counts);
        JobQueue queue(
            options.jobs, JobsWaiting, options.encoding,
            [&](std::size_t index, const FileJob &job, ConversionBuffers &buffers) {
                if (!report.Begin())
                    return JobOutcome {JobOutcome::Kind::Skipped, {}};
                JobOutcome outcome = RunJobCatching(job, options, counts, shortage, buffers);
                counts.filesDone.fetch_add(1, std::memory_order_relaxed);
                // A job that an interruption stopped has no line.
                if (outcome.kind == JobOutcome::Kind::Failed && TemporaryFiles::Abandoned())
                    report.Stopped(index);
                else
                    report.Finished(index, job.path, outcome);
                return outcome;
            },
            [&](std::size_t index, const FileJob &job, const JobOutcome &outcome) {
                report.Print(index, job.path, outcome);
            });
        WalkJobs(options.paths, {options.recursive, options.mask}, [&](FileJob job) { queue.Add(std::move(job)); });
        queue.Finish();
    }
    const int status = report.PrintSummary();
    return StatusAfterStandardOutput(console, status);
}

int ConvertFilter(const ConvertOptions &options)
{
    ConsoleLines console;
    ProgressCounts counts;
    try {
        std::optional<ProgressLine> progress;
        if (ShowsProgress(options.quiet))
            StartProgress(progress, console, counts);
        if (options.check) {
            console.PrintLine(stdout, VerdictLine(StandardInputName, JudgeStandardInput()));
            return StatusAfterStandardOutput(console, ExitStatus::AllConverted);
        }
        const auto verdict = ConvertStandardInput(!options.keepSpaces, options.encoding, !options.force, counts);
        if (verdict) {
            // Nothing reached standard output: a pipeline sees the refusal.
            console.PrintLine(stderr, NotConvertedLine(StandardInputName, *verdict));
            return ExitStatus::SomeFailed;
        }
    } catch (const EStreamError &failure) {
        console.PrintLine(stderr, FailureLine(failure.Stream(), failure.what()));
        return ExitStatus::SomeFailed;
    }
    return ExitStatus::AllConverted;
}

} // namespace kirilon::cli
