#include "cli/walk/job_queue.h"

#include "cli/translation/translation.h"
#include "run/conversion_run.h"

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>
#include <utility>

namespace kirilon::cli {

namespace {

JobOutcome OutcomeOf(const JobQueue::Work &work, std::size_t index, const FileJob &job, ConversionBuffers &buffers)
{
    try {
        return work(index, job, buffers);
    } catch (const std::exception &failure) {
        return {JobOutcome::Kind::Failed, failure.what()};
    } catch (...) {
        return {JobOutcome::Kind::Failed, Translated("Unknown failure")};
    }
}

} // namespace

JobQueue::JobQueue(unsigned threads, std::size_t capacity, Work work, ReportInOrder report)
    : threads_(std::max(threads, 1u)), capacity_(std::max<std::size_t>(capacity, 1)), work_(std::move(work)),
      report_(std::move(report)), ownBuffers_(ConversionBlockSize)
{
}

JobQueue::~JobQueue() { Close(); }

void JobQueue::Add(FileJob job)
{
    const std::size_t index = added_++;
    if (threads_ == 1 || alone_) {
        // One job at a time runs on this thread: no hand-over to wait for.
        report_(index, job, OutcomeOf(work_, index, job, ownBuffers_));
        return;
    }
    std::unique_lock lock(mutex_);
    while (!entries_.empty() && (entries_.front().outcome || entries_.size() >= capacity_))
        ReportFirst(lock);
    entries_.push_back({index, std::move(job), std::nullopt});
    if (!StartWorkerIfAllAreBusy() && workers_.empty()) {
        // Not one thread could start: this thread does the work itself.
        alone_ = true;
        Entry entry = std::move(entries_.back());
        entries_.pop_back();
        lock.unlock();
        report_(index, entry.job, OutcomeOf(work_, index, entry.job, ownBuffers_));
        return;
    }
    jobAdded_.notify_one();
}

void JobQueue::Finish()
{
    std::unique_lock lock(mutex_);
    while (!entries_.empty())
        ReportFirst(lock);
    lock.unlock();
    Close();
}

bool JobQueue::WaitForAnOutcome()
{
    std::unique_lock lock(mutex_);
    const bool pending = std::any_of(entries_.begin(), entries_.end(), [](const Entry &entry) { return !entry.outcome; });
    if (pending) {
        const std::size_t before = outcomes_;
        done_.wait(lock, [&] { return outcomes_ != before; });
    }
    while (!entries_.empty() && entries_.front().outcome)
        ReportFirst(lock);
    return pending;
}

// Workers start as jobs come, up to the number asked for: a run of three
// files starts no more than three. A process short of threads (a limit on
// processes, no room for another stack) runs with those it has.
bool JobQueue::StartWorkerIfAllAreBusy()
{
    const std::size_t waiting = entries_.size() - firstRunning_;
    if (waiting <= idle_ || workers_.size() >= threads_ || cannotStart_)
        return true;
    try {
        workers_.emplace_back([this] { RunWorker(); });
        return true;
    } catch (const std::system_error &) {
    } catch (const std::bad_alloc &) {
    }
    cannotStart_ = true;
    return false;
}

void JobQueue::ReportFirst(std::unique_lock<std::mutex> &lock)
{
    done_.wait(lock, [this] { return entries_.front().outcome.has_value(); });
    Entry entry = std::move(entries_.front());
    entries_.pop_front();
    --firstRunning_;
    lock.unlock();
    report_(entry.index, entry.job, *entry.outcome);
    lock.lock();
}

void JobQueue::RunWorker()
{
    ConversionBuffers buffers(ConversionBlockSize);
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        jobAdded_.wait(lock, [this] { return firstRunning_ < entries_.size() || closed_; });
        --idle_;
        if (firstRunning_ >= entries_.size())
            return;
        // The deque keeps its elements in place while others are added or the
        // first ones leave, and this one leaves only once its outcome is in.
        Entry &entry = entries_[firstRunning_++];
        lock.unlock();
        JobOutcome outcome = OutcomeOf(work_, entry.index, entry.job, buffers);
        lock.lock();
        entry.outcome = std::move(outcome);
        entry.job.folder.reset();
        ++outcomes_;
        done_.notify_one();
    }
}

// After Finish nothing is left; on the way out of a failure the jobs not
// started are dropped, and the workers end once their jobs under way have.
void JobQueue::Close() noexcept
{
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(firstRunning_), entries_.end());
    }
    jobAdded_.notify_all();
    for (std::jthread &worker : workers_) {
        if (worker.joinable())
            worker.join();
    }
}

} // namespace kirilon::cli
