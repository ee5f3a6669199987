#include "io/interruption.h"

#include "io/interruption_handler.h"

#include <csignal>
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

void WaitForSignals(sigset_t signals)
{
    int signal = 0;
    while (::sigwait(&signals, &signal) != 0) {
    }
    InterruptionHandler::Interrupt(StatusFor(signal));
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
    InterruptionHandler::Set(std::move(interrupted));
    try {
        std::thread(WaitForSignals, signals).detach();
    } catch (const std::system_error &) {
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        InterruptionHandler::Clear();
    }
}

InterruptionWatch::~InterruptionWatch()
{
    InterruptionHandler::Clear();
}

void EndProcess(int exitStatus) noexcept
{
    ::_exit(exitStatus);
}

} // namespace kirilon
