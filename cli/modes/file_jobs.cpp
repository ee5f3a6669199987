#include "cli/modes/file_jobs.h"

#include "cli/options/exit_status.h"
#include "cli/report/console_lines.h"
#include "cli/report/progress_totals.h"
#include "cli/report/report.h"
#include "cli/report/verdict_lines.h"
#include "cli/report/standard_output_status.h"
#include "cli/translation/translation.h"
#include "io/console.h"
#include "io/interruption.h"
#include "io/process_limits.h"
#include "io/temporary_files.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>

namespace kirilon::cli {

namespace {

// How long an interruption waits for the jobs under way to stop: each stops
// at its next block, unless a disk keeps it waiting.
constexpr std::chrono::seconds InterruptionPatience {2};

// Jobs waiting for their line at most: enough that every worker finds the
// next file ready while one large file holds up the lines, few enough that
// memory stays small whatever the number of files.
constexpr std::size_t JobsWaiting = 4096;

// Every failure as the job's outcome, so that the report always hears of it.
JobOutcome WorkCatching(const FileJobWork &work, const FileJob &job, ProgressCounts &counts, HandleShortage &shortage,
                        ConversionBuffers &buffers)
{
    try {
        return work(job, counts, shortage, buffers);
    } catch (const std::exception &failure) {
        return {JobOutcome::Kind::Failed, failure.what()};
    } catch (...) {
        return {JobOutcome::Kind::Failed, Translated("Unknown failure")};
    }
}

WalkOptions WalkOptionsOf(const ConvertOptions &options)
{
    return {options.recursive, options.mask, options.followLinks, options.outputFolder,
            options.outputFolder.empty() && !options.inPlace};
}

} // namespace

int RunFileJobs(const ConvertOptions &options, const FileJobWork &work)
{
    try {
        CheckPaths(options.paths, WalkOptionsOf(options));
    } catch (const UsageError &failure) {
        ReportUsageError(failure.what());
        return ExitStatus::UsageError;
    }
    KeepRunningOnClosedPipe();

    ProgressCounts counts;
    const bool showsProgress = ShowsProgress(options.quiet);
    if (showsProgress)
        CountJobs(options, WalkOptionsOf(options), counts);
    ConsoleLines console;
    Report report(console, options.quiet, options.check, ReadAsOf(options));
    // First of all threads, so that the signals reach the watcher alone.
    const InterruptionWatch watch([&](int exitStatus) {
        TemporaryFiles::AbandonAll();
        console.EndProgress();
        report.PrintInterrupted(InterruptionPatience);
        console.FinishStandardOutput();
        std::fflush(stderr);
        EndProcess(exitStatus);
    });
    // No one reads the lines any more: the run ends as an interrupted one
    // does, without a word.
    console.EndWhenOutputCloses([] {
        TemporaryFiles::AbandonAll();
        std::fflush(stderr);
        EndProcess(ExitStatus::OutputClosed);
    });
    HandleShortage shortage;
    {
        std::optional<ProgressLine> progress;
        if (showsProgress)
            StartProgress(progress, console, counts);
        // Under a tight limit on address space fewer files run at a time,
        // rather than each failing for want of room.
        JobQueue queue(
            JobsWithinAddressSpace(options.jobs), JobsWaiting,
            [&](std::size_t index, const FileJob &job, ConversionBuffers &buffers) {
                if (!report.Begin())
                    return JobOutcome {JobOutcome::Kind::Skipped, {}};
                JobOutcome outcome = WorkCatching(work, job, counts, shortage, buffers);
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
        WalkJobs(
            options.paths, WalkOptionsOf(options),
            [&](FileJob job) { queue.Add(std::move(job)); }, [&queue] { return queue.WaitForAnOutcome(); });
        queue.Finish();
    }
    const int status = report.PrintSummary();
    return StatusAfterStandardOutput(console, status);
}

} // namespace kirilon::cli
