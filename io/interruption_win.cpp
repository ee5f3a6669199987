#include "io/interruption.h"

#include <cstdlib>
#include <mutex>
#include <utility>
#include <windows.h>

namespace kirilon {

namespace {

struct Watcher {
    std::mutex mutex;
    std::function<void(int)> interrupted;
};

Watcher &TheWatcher()
{
    static Watcher watcher;
    return watcher;
}

// Windows calls the handler on a new thread of its own: that is the watcher.
BOOL WINAPI OnConsoleControl(DWORD event)
{
    constexpr int InterruptStatus = 130;
    constexpr int TerminateStatus = 143;
    const int status = event == CTRL_C_EVENT ? InterruptStatus : TerminateStatus;
    Watcher &watcher = TheWatcher();
    const std::lock_guard lock(watcher.mutex);
    if (watcher.interrupted)
        watcher.interrupted(status);
    EndProcess(status);
}

} // namespace

InterruptionWatch::InterruptionWatch(std::function<void(int exitStatus)> interrupted)
{
    {
        const std::lock_guard lock(TheWatcher().mutex);
        TheWatcher().interrupted = std::move(interrupted);
    }
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

InterruptionWatch::~InterruptionWatch()
{
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    const std::lock_guard lock(TheWatcher().mutex);
    TheWatcher().interrupted = nullptr;
}

void EndProcess(int exitStatus) noexcept
{
    std::_Exit(exitStatus);
}

} // namespace kirilon
