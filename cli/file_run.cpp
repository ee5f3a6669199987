#include "file_run.h"

#include "console_lines.h"
#include "conversion/convert_file.h"
#include "conversion/file_code_page.h"
#include "exit_status.h"
#include "file_walk.h"
#include "filter_mode.h"
#include "text/full_stop.h"
#include "job_queue.h"
#include "text/output_name.h"
#include "console.h"
#include "progress_line.h"
#include "run_summary.h"
#include "verdict_lines.h"

#include <array>
#include <atomic>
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

CodePageVerdict JudgeFile(const std::string &path)
{
    // One sample buffer for each worker, kept for every file it judges: a
    // buffer this size taken and given back per file costs the system more
    // than the verdict itself.
    thread_local std::array<std::uint8_t, VerdictSampleSize> sample;
    return JudgeFileCodePage(path, sample);
}

// --check judges every file, an output of another file of the run too:
// nothing is written, and that output is the one most worth a look.
JobOutcome CheckJob(const FileJob &job)
{
    if (job.kind == FileJob::Kind::Failed)
        return {JobOutcome::Kind::Failed, job.failure, {}};
    try {
        return {JobOutcome::Kind::Checked, {}, JudgeFile(job.path)};
    } catch (const EInOutError &failure) {
        return {JobOutcome::Kind::Failed, failure.what(), {}};
    }
}

// The file is judged before its output is opened: one that is clearly in
// another code page is left as it is, and no output is made for it.
JobOutcome RunJob(const FileJob &job, const ConvertOptions &options, ProgressCounts &counts)
{
    if (options.check)
        return CheckJob(job);
    switch (job.kind) {
    case FileJob::Kind::Skip: return {JobOutcome::Kind::Skipped, {}};
    case FileJob::Kind::Failed: return {JobOutcome::Kind::Failed, job.failure};
    case FileJob::Kind::Convert: break;
    }
    try {
        if (!options.force) {
            const CodePageVerdict verdict = JudgeFile(job.path);
            if (IsAgainst866(verdict))
                return {JobOutcome::Kind::NotIn866, {}, verdict};
        }
        BytesCounter counter(counts.bytesDone);
        ConvertFile(job.path, !options.keepSpaces, options.encoding, counter);
        return {JobOutcome::Kind::Converted, {}};
    } catch (const EInOutError &failure) {
        return {JobOutcome::Kind::Failed, failure.what()};
    }
}

std::string FailureLine(const std::string &path, const std::string &failure)
{
    return path + ": " + WithFullStop(failure);
}

constexpr const char *StandardInputName = "standard input";

// Only a person watching a terminal wants the progress line; a log file does not.
bool ShowsProgress(const ConvertOptions &options)
{
    return !options.quiet && IsTerminal(StandardStream::Error);
}

} // namespace

int ConvertFiles(const ConvertOptions &options)
{
    std::vector<FileJob> jobs;
    try {
        jobs = CollectJobs(options.paths, {options.recursive, options.mask});
    } catch (const UsageError &failure) {
        ReportUsageError(failure.what());
        return ExitStatus::UsageError;
    }
    KeepRunningOnClosedPipe();

    ProgressCounts counts;
    counts.filesTotal = static_cast<std::int64_t>(jobs.size());
    for (const FileJob &job : jobs)
        counts.bytesTotal += job.size;
    ConsoleLines console;
    RunSummary summary;
    {
        std::optional<ProgressLine> progress;
        if (ShowsProgress(options))
            progress.emplace(console, counts);
        RunJobs(
            jobs.size(), options.jobs,
            [&](std::size_t index) {
                JobOutcome outcome = RunJob(jobs[index], options, counts);
                counts.filesDone.fetch_add(1, std::memory_order_relaxed);
                return outcome;
            },
            [&](std::size_t index, const JobOutcome &outcome) {
                summary.Count(outcome);
                const std::string &path = jobs[index].path;
                if (outcome.kind == JobOutcome::Kind::Failed)
                    console.PrintLine(stderr, FailureLine(path, outcome.failure));
                else if (outcome.kind == JobOutcome::Kind::Checked)
                    console.PrintLine(stdout, VerdictLine(path, outcome.verdict));
                else if (outcome.kind == JobOutcome::Kind::NotIn866 && !options.quiet)
                    console.PrintLine(stdout, NotConvertedLine(path, outcome.verdict));
                else if (outcome.kind == JobOutcome::Kind::Converted && !options.quiet)
                    console.PrintLine(stdout, path + " -> " + MakeOutputName(path));
            });
    }
    if (!options.quiet && !options.check)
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
        if (options.check) {
            console.PrintLine(stdout, VerdictLine(StandardInputName, JudgeStandardInput()));
            return ExitStatus::AllConverted;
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
