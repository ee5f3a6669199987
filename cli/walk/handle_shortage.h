#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace kirilon::cli {

// The jobs running at the same time share the process's file handles. A job
// that finds none left ("Too many open files") while other jobs hold some is
// not failed: it waits until one of them ends and tries again, so that a low
// limit makes the run slower, never a file fail. Only a job that finds none
// left while it runs alone has failed. Memory is shared alike: a job short
// of it waits for another to end in the same way.
class HandleShortage {
public:
    // Runs `job`, again each time it fails for want of a file handle and
    // another job has ended since, or may still end; any other failure, and
    // the last one, pass on.
    void Run(const std::function<void()> &job);

private:
    // Whether the failed try should be made again, waiting for another job
    // to end when one is running; with mutex_ held.
    bool TryAgain(std::unique_lock<std::mutex> &lock, std::uint64_t endsAtStart, bool &triedAlone);
    void Ended(std::unique_lock<std::mutex> &lock);

    std::mutex mutex_;
    std::condition_variable ended_;
    unsigned running_ = 0;     // jobs in a try at this moment
    unsigned waiting_ = 0;     // jobs waiting for another to end
    std::uint64_t ends_ = 0;   // jobs ended so far, each once
};

} // namespace kirilon::cli
