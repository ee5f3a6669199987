#include "cli/walk/handle_shortage.h"

#include "io/in_out_error.h"

#include <new>

namespace kirilon::cli {

void HandleShortage::Run(const std::function<void()> &job)
{
    bool triedAlone = false;
    std::unique_lock lock(mutex_);
    for (;;) {
        const std::uint64_t endsAtStart = ends_;
        ++running_;
        lock.unlock();
        try {
            job();
        } catch (const EInOutError &failure) {
            lock.lock();
            --running_;
            if (failure.Is(InOutCode::TooManyOpenFiles) && TryAgain(lock, endsAtStart, triedAlone))
                continue;
            Ended(lock);
            throw;
        } catch (const std::bad_alloc &) {
            // Memory is shared as handles are: another job's end frees some.
            lock.lock();
            --running_;
            if (TryAgain(lock, endsAtStart, triedAlone))
                continue;
            Ended(lock);
            throw;
        } catch (...) {
            lock.lock();
            --running_;
            Ended(lock);
            throw;
        }
        lock.lock();
        --running_;
        Ended(lock);
        return;
    }
}

bool HandleShortage::TryAgain(std::unique_lock<std::mutex> &lock, std::uint64_t endsAtStart, bool &triedAlone)
{
    // A job that ended during the try has given its handles back.
    if (ends_ != endsAtStart)
        return true;
    if (running_ > 0) {
        ++waiting_;
        ended_.wait(lock, [&] { return ends_ != endsAtStart; });
        --waiting_;
        return true;
    }
    // Nobody else runs: the jobs that wait hold no handles now, so one more
    // try alone tells whether the shortage is this job's own.
    if (waiting_ > 0 && !triedAlone) {
        triedAlone = true;
        return true;
    }
    return false;
}

void HandleShortage::Ended(std::unique_lock<std::mutex> &)
{
    ++ends_;
    ended_.notify_all();
}

} // namespace kirilon::cli
