#include "job_queue.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace kirilon::cli {

namespace {

JobOutcome OutcomeOf(const std::function<JobOutcome(std::size_t)> &work, std::size_t index)
{
    try {
        return work(index);
    } catch (const std::exception &failure) {
        return {JobOutcome::Kind::Failed, failure.what()};
    } catch (...) {
        return {JobOutcome::Kind::Failed, "Unknown failure"};
    }
}

// The outcomes, filled in by the workers in any order, read in order.
class OutcomeSlots {
public:
    explicit OutcomeSlots(std::size_t count) : slots_(count) {}

    void Put(std::size_t index, JobOutcome outcome)
    {
        {
            const std::lock_guard lock(mutex_);
            slots_[index] = std::move(outcome);
        }
        filled_.notify_one();
    }

    JobOutcome Take(std::size_t index)
    {
        std::unique_lock lock(mutex_);
        filled_.wait(lock, [&] { return slots_[index].has_value(); });
        JobOutcome outcome = std::move(*slots_[index]);
        slots_[index].reset();
        return outcome;
    }

private:
    std::mutex mutex_;
    std::condition_variable filled_;
    std::vector<std::optional<JobOutcome>> slots_;
};

// As many workers as can start, up to `count`: a process short of threads
// (a limit on processes, no room for another stack) runs with fewer.
std::vector<std::jthread> StartWorkers(std::size_t count, const std::function<void()> &worker)
{
    std::vector<std::jthread> workers;
    try {
        workers.reserve(count);
        while (workers.size() < count)
            workers.emplace_back(worker);
    } catch (const std::system_error &) {
    } catch (const std::bad_alloc &) {
    }
    return workers;
}

} // namespace

void RunJobs(std::size_t count, unsigned threads, const std::function<JobOutcome(std::size_t)> &work,
             const std::function<void(std::size_t, const JobOutcome &)> &inOrder)
{
    OutcomeSlots outcomes(count);
    std::atomic<std::size_t> next {0};
    const auto worker = [&] {
        for (std::size_t index; (index = next.fetch_add(1)) < count;)
            outcomes.Put(index, OutcomeOf(work, index));
    };
    const std::size_t workerCount = std::min<std::size_t>(std::max(threads, 1u), count);
    std::vector<std::jthread> workers = StartWorkers(workerCount, worker);
    if (workers.empty()) {
        // Not one thread could start: the calling thread does the work itself.
        for (std::size_t index = 0; index < count; ++index)
            inOrder(index, OutcomeOf(work, index));
        return;
    }
    for (std::size_t index = 0; index < count; ++index)
        inOrder(index, outcomes.Take(index));
}

} // namespace kirilon::cli
