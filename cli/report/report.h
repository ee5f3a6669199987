#pragma once

#include "cli/report/console_lines.h"
#include "cli/walk/job_queue.h"
#include "cli/report/summary.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace kirilon::cli {

// What a run of files prints: a line for each file, in the order the files
// were named or found, then the summary. When the run is interrupted, it
// prints at once the lines of every file finished by then, whatever their
// place, and the interrupted summary, and nothing after that.
class Report {
public:
    // `checkOnly`: the run judges the files' code pages and prints a verdict
    // line for each, and no summary.
    // `readAs`: what the files are read as, which the lines of those left alone name.
    Report(ConsoleLines &console, bool quiet, bool checkOnly = false, const ReadAs &readAs = {})
        : console_(console), quiet_(quiet), checkOnly_(checkOnly), readAs_(readAs), summary_(readAs)
    {
    }

    // A worker is about to start a job; false once the run is interrupted,
    // when no job starts any more.
    bool Begin();

    // A worker has finished the job at `index`, begun with Begin, on the file
    // at `path`. Its line waits for its turn (or for an interruption).
    void Finished(std::size_t index, const std::string &path, const JobOutcome &outcome);

    // A worker has stopped the job at `index` because the run was interrupted:
    // it has no line.
    void Stopped(std::size_t index);

    // The turn of the job at `index` has come: prints its line and counts it.
    void Print(std::size_t index, const std::string &path, const JobOutcome &outcome);

    // Prints the summary, unless -q or --check; returns the exit status.
    int PrintSummary();

    // From now on prints nothing else; waits until the jobs under way have
    // finished (at most `patience`), then prints the lines of the finished
    // files not printed yet and "interrupted: 3 converted, 0 failed" on
    // standard error. Does nothing once the summary is out.
    void PrintInterrupted(std::chrono::milliseconds patience);

private:
    void PrintLine(const std::string &path, const JobOutcome &outcome); // with mutex_ held

    ConsoleLines &console_;
    const bool quiet_;
    const bool checkOnly_;
    const ReadAs readAs_;
    std::mutex mutex_;
    std::condition_variable finished_;
    Summary summary_;
    std::map<std::size_t, std::pair<std::string, JobOutcome>> waiting_; // finished, not yet printed
    unsigned running_ = 0;
    bool interrupted_ = false;
    bool summaryPrinted_ = false;
};

} // namespace kirilon::cli
