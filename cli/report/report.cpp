/*
 * Collects the outcomes of jobs, prints their lines and keeps the summary, also when the run is
 * interrupted. A job calls Begin, then Finished or Stopped; its outcome waits under its index
 * until Print takes it. An interruption closes Begin and Print, and takes over the outcomes still
 * waiting. One mutex guards this state, so each outcome is printed and counted once.
 */
#include "cli/report/report.h"

#include "cli/report/failure_line.h"
#include "cli/report/verdict_lines.h"
#include "cli/translation/translation.h"
#include "text/output_name.h"

#include <cstdio>

namespace kirilon::cli {

bool Report::Begin()
{
    const std::lock_guard lock(mutex_);
    // Refusing new jobs lets the running count fall to zero while PrintInterrupted waits.
    if (interrupted_)
        return false;
    ++running_;
    return true;
}

void Report::Finished(std::size_t index, const std::string &path, const JobOutcome &outcome)
{
    {
        const std::lock_guard lock(mutex_);
        --running_;
        waiting_.emplace(index, std::make_pair(path, outcome));
    }
    finished_.notify_all();
}

void Report::Stopped(std::size_t)
{
    {
        const std::lock_guard lock(mutex_);
        // Each Begin that returned true needs this or Finished, or an interruption waits out its
        // whole patience.
        --running_;
    }
    finished_.notify_all();
}

void Report::Print(std::size_t index, const std::string &path, const JobOutcome &outcome)
{
    const std::lock_guard lock(mutex_);
    // Once an interruption has begun, its report prints the line.
    if (interrupted_)
        return;
    waiting_.erase(index);
    PrintLine(path, outcome);
}

void Report::PrintLine(const std::string &path, const JobOutcome &outcome)
{
    // Counted even when quiet prints no line, since the exit status comes from the summary.
    summary_.Count(outcome);
    if (outcome.kind == JobOutcome::Kind::Failed)
        console_.PrintLine(stderr, FailureLine(path, outcome.failure));
    else if (outcome.kind == JobOutcome::Kind::Checked)
        console_.PrintLine(stdout, VerdictLine(path, outcome.verdict));
    else if (outcome.kind == JobOutcome::Kind::NotIn866 && !quiet_)
        console_.PrintLine(stdout, NotConvertedLine(path, outcome.verdict, readAs_));
    else if (outcome.kind == JobOutcome::Kind::LinkNotFollowed && !quiet_)
        console_.PrintLine(stdout, Filled(Translated("%s: not converted: symbolic link"), {path}));
    else if (outcome.kind == JobOutcome::Kind::Converted && !quiet_)
        console_.PrintLine(stdout, path + " -> " + (outcome.output.empty() ? MakeOutputName(path) : outcome.output));
}

int Report::PrintSummary()
{
    const std::lock_guard lock(mutex_);
    if (interrupted_)
        return summary_.Status();
    summaryPrinted_ = true;
    if (!quiet_ && !checkOnly_)
        console_.PrintLine(stdout, summary_.Text());
    return summary_.Status();
}

void Report::PrintInterrupted(std::chrono::milliseconds patience)
{
    std::unique_lock lock(mutex_);
    // Whichever of the summary and the interruption takes the lock first has the last word; the
    // other prints nothing.
    if (summaryPrinted_ || interrupted_)
        return;
    interrupted_ = true;
    // A job under way stops at its next block once its temporary file is
    // gone; one that has just given its copy the output's name reports it.
    finished_.wait_for(lock, patience, [this] { return running_ == 0; });
    for (const auto &[index, finished] : waiting_)
        PrintLine(finished.first, finished.second);
    waiting_.clear();
    console_.PrintLine(stderr, summary_.InterruptedText());
}

} // namespace kirilon::cli
