#include "io/interruption.h"

#include "io/interruption_handler.h"

#include <cstdlib>
#include <utility>
#include <windows.h>

namespace kirilon {

namespace {

// Windows calls the handler on a new thread of its own: that is the watcher.
BOOL WINAPI OnConsoleControl(DWORD event)
{
    constexpr int InterruptStatus = 130;
    constexpr int TerminateStatus = 143;
    const int status = event == CTRL_C_EVENT ? InterruptStatus : TerminateStatus;
    InterruptionHandler::Interrupt(status);
}

} // namespace

InterruptionWatch::InterruptionWatch(std::function<void(int exitStatus)> interrupted)
{
    InterruptionHandler::Set(std::move(interrupted));
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

InterruptionWatch::~InterruptionWatch()
{
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    InterruptionHandler::Clear();
}

void EndProcess(int exitStatus) noexcept
{
    std::_Exit(exitStatus);
}

} // namespace kirilon
