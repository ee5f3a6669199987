#include "io/interruption.h"

#include <csignal>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace kirilon {

namespace {

sigset_t WatchedSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

// The status a shell gives a process that a signal ended.
int StatusFor(int signal)
{
    return 128 + signal;
}

// The handler of the watch that lives, under a lock that the end of the
// watch takes too, so that the handler never runs past its run.
struct Watcher {
    std::mutex mutex;
    std::function<void(int)> interrupted;
};

Watcher &TheWatcher()
{
    static Watcher watcher;
    return watcher;
}

void WaitForSignals(sigset_t signals)
{
    int signal = 0;
    while (::sigwait(&signals, &signal) != 0) {
    }
    Watcher &watcher = TheWatcher();
    const std::lock_guard lock(watcher.mutex);
    if (watcher.interrupted)
        watcher.interrupted(StatusFor(signal));
    EndProcess(StatusFor(signal));
}

} // namespace

InterruptionWatch::InterruptionWatch(std::function<void(int exitStatus)> interrupted)
{
    const sigset_t signals = WatchedSignals();
    sigset_t before;
    // Blocked here, so that every thread started from now on has them blocked
    // too and only the watcher takes them, as an ordinary thread that may lock.
    if (::pthread_sigmask(SIG_BLOCK, &signals, &before) != 0)
        return;
    {
        const std::lock_guard lock(TheWatcher().mutex);
        TheWatcher().interrupted = std::move(interrupted);
    }
    try {
        std::thread(WaitForSignals, signals).detach();
    } catch (const std::system_error &) {
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        const std::lock_guard lock(TheWatcher().mutex);
        TheWatcher().interrupted = nullptr;
    }
}

InterruptionWatch::~InterruptionWatch()
{
    const std::lock_guard lock(TheWatcher().mutex);
    TheWatcher().interrupted = nullptr;
}

void EndProcess(int exitStatus) noexcept
{
    ::_exit(exitStatus);
}

} // namespace kirilon
