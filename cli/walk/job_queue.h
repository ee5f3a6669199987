#pragma once

#include "cli/walk/file_walk.h"
#include "verdict/code_page_verdict.h"
#include "run/conversion_buffers.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kirilon::cli {

// How one job ended.
struct JobOutcome {
    enum class Kind {
        Converted,
        Failed,
        Skipped,
        NotIn866,   // judged to be in another code page, so not converted
        Checked,    // judged only (--check)
        LinkNotFollowed, // a symbolic link inside a tree, without -L
    };
    Kind kind = Kind::Converted;
    std::string failure;   // the failure's text, for Failed
    CodePageVerdict verdict = CodePageVerdict::Cp866;   // for NotIn866 and Checked
    std::string output {}; // for Converted: where the copy went; none: NAME_c.EXT beside the source
};

// Runs jobs on up to `threads` workers (as many as can start; the adding
// thread alone when none can) while they are still being added, and reports
// each outcome on the adding thread in the order the jobs were added (their
// index, counted from 0):
// an outcome waits until every one before it has been reported, whatever
// order the jobs finish in. At most `capacity` jobs wait to be reported, so
// memory stays the same however many jobs come; Add reports the first ones
// while it waits for room. Each worker keeps its ConversionBuffers from job
// to job; with one thread, the adding
// thread runs each job itself as it comes. A job that throws has Failed with
// the exception's text.
class JobQueue {
public:
    using Work = std::function<JobOutcome(std::size_t index, const FileJob &, ConversionBuffers &)>;
    using ReportInOrder = std::function<void(std::size_t index, const FileJob &, const JobOutcome &)>;

    JobQueue(unsigned threads, std::size_t capacity, Work work, ReportInOrder report);
    ~JobQueue();
    JobQueue(const JobQueue &) = delete;
    JobQueue &operator=(const JobQueue &) = delete;

    void Add(FileJob job);

    // Waits for every job added and reports the ones not reported yet.
    void Finish();

    // For an adder short of file handles: reports the jobs whose turn has
    // come, and when any job added has no outcome yet, waits for the next
    // outcome first. False when no job was pending (nothing to wait for).
    // A job lets go of its folder as soon as it has run, before its line.
    bool WaitForAnOutcome();

private:
    struct Entry {
        std::size_t index;
        FileJob job;
        std::optional<JobOutcome> outcome;
    };

    void RunWorker();
    bool StartWorkerIfAllAreBusy();                       // with mutex_ held; false when none could start
    void ReportFirst(std::unique_lock<std::mutex> &lock); // waits for the first outcome
    void Close() noexcept;

    const unsigned threads_;
    const std::size_t capacity_;
    const Work work_;
    const ReportInOrder report_;
    ConversionBuffers ownBuffers_;      // the adding thread's, when it runs the jobs itself
    std::size_t added_ = 0;             // jobs added so far
    bool cannotStart_ = false;          // a worker failed to start: no more are tried
    bool alone_ = false;                // no worker could start: the adding thread runs the jobs

    std::mutex mutex_;                  // guards everything below but the entries' jobs while run
    std::condition_variable jobAdded_;
    std::condition_variable done_;
    std::deque<Entry> entries_;         // added and not yet reported, in order
    std::size_t firstRunning_ = 0;      // the index in entries_ of the next job to run
    unsigned idle_ = 0;                 // workers waiting for a job
    std::size_t outcomes_ = 0;          // outcomes that workers have given so far
    bool closed_ = false;
    std::vector<std::jthread> workers_; // last: they end before the rest goes
};

} // namespace kirilon::cli
