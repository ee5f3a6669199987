#include "file_run.h"

#include "console_lines.h"
#include "conversion/convert_file.h"
#include "exit_status.h"
#include "file_walk.h"
#include "filter_mode.h"
#include "text/full_stop.h"
#include "job_queue.h"
#include "text/output_name.h"
#include "console.h"
#include "io/platform_path.h"
#include "progress_line.h"
#include "run_summary.h"

#include <atomic>
#include <filesystem>
#include <system_error>
#include <optional>

namespace kirilon::cli {

namespace {

// Adds each block's bytes to the progress counts: one relaxed addition per
// block, so the run keeps its speed.
class BytesCounter final : public ConvertProgress {
public:
    explicit BytesCounter(std::atomic<std::int64_t> &bytesDone) : bytesDone_(bytesDone) {}
    void Start(std::int64_t) override {}
    void Advance() override { AdvanceBy(1); }
    void AdvanceBy(std::size_t count) noexcept
    {
        bytesDone_.fetch_add(static_cast<std::int64_t>(count), std::memory_order_relaxed);
    }

private:
    std::atomic<std::int64_t> &bytesDone_;
};

JobOutcome RunJob(const FileJob &job, bool collapseSpaces, ProgressCounts &counts, ConversionBuffers &buffers)
{
    switch (job.kind) {
    case FileJob::Kind::Skip: return {JobOutcome::Kind::Skipped, {}};
    case FileJob::Kind::Failed: return {JobOutcome::Kind::Failed, job.failure};
    case FileJob::Kind::Convert: break;
    }
    try {
        BytesCounter counter(counts.bytesDone);
        ConvertFile(job.path, collapseSpaces, counter, buffers);
        return {JobOutcome::Kind::Converted, {}};
    } catch (const EInOutError &failure) {
        return {JobOutcome::Kind::Failed, failure.what()};
    }
}

std::string FailureLine(const std::string &path, const std::string &failure)
{
    return path + ": " + WithFullStop(failure);
}

// Only a person watching a terminal wants the progress line; a log file does not.
bool ShowsProgress(const ConvertOptions &options)
{
    return !options.quiet && IsTerminal(StandardStream::Error);
}

// Jobs waiting for their line at most: enough that every worker finds the
// next file ready while one large file holds up the lines, few enough that
// memory stays small whatever the number of files.
constexpr std::size_t JobsWaiting = 4096;

// The totals the progress line shows, from a walk of its own that keeps
// only the counts: the run's walk hands its files on as it goes.
void CountJobs(const ConvertOptions &options, ProgressCounts &counts)
{
    WalkJobs(options.paths, {options.recursive, options.mask}, [&](FileJob job) {
        ++counts.filesTotal;
        std::error_code failed;
        const auto size = std::filesystem::file_size(FileSystemPath(job.path), failed);
        if (job.kind != FileJob::Kind::Failed && !failed)
            counts.bytesTotal += static_cast<std::int64_t>(size);
    });
}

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
    const bool showsProgress = ShowsProgress(options);
    if (showsProgress)
        CountJobs(options, counts);
    ConsoleLines console;
    RunSummary summary;
    {
        std::optional<ProgressLine> progress;
        if (showsProgress)
            progress.emplace(console, counts);
        const bool collapseSpaces = !options.keepSpaces;
        JobQueue queue(
            options.jobs, JobsWaiting,
            [&](const FileJob &job, ConversionBuffers &buffers) {
                JobOutcome outcome = RunJob(job, collapseSpaces, counts, buffers);
                counts.filesDone.fetch_add(1, std::memory_order_relaxed);
                return outcome;
            },
            [&](const FileJob &job, const JobOutcome &outcome) {
                summary.Count(outcome);
                if (outcome.kind == JobOutcome::Kind::Failed)
                    console.PrintLine(stderr, FailureLine(job.path, outcome.failure));
                else if (outcome.kind == JobOutcome::Kind::Converted && !options.quiet)
                    console.PrintLine(stdout, job.path + " -> " + MakeOutputName(job.path));
            });
        WalkJobs(options.paths, {options.recursive, options.mask}, [&](FileJob job) { queue.Add(std::move(job)); });
        queue.Finish();
    }
    if (!options.quiet)
        console.PrintLine(stdout, summary.Text());
    return summary.Status();
}

int ConvertFilter(const ConvertOptions &options)
{
    ConsoleLines console;
    ProgressCounts counts;
    try {
        std::optional<ProgressLine> progress;
        if (ShowsProgress(options))
            progress.emplace(console, counts);
        ConvertStandardInput(!options.keepSpaces, counts);
    } catch (const EStreamError &failure) {
        console.PrintLine(stderr, FailureLine(failure.Stream(), failure.what()));
        return ExitStatus::SomeFailed;
    }
    return ExitStatus::AllConverted;
}

} // namespace kirilon::cli
