/*
 * Keeps one process-wide interruption callback behind a mutex that stays locked while the callback
 * runs, so Clear waits for it and the callback must not call Set or Clear itself.
 */
#include "io/interruption_handler.h"

#include "io/interruption.h"

#include <mutex>
#include <utility>

namespace kirilon {

namespace {

struct Handler {
    std::mutex mutex;
    std::function<void(int)> interrupted;
};

Handler &TheHandler()
{
    static Handler handler;
    return handler;
}

} // namespace

void InterruptionHandler::Set(std::function<void(int exitStatus)> interrupted)
{
    Handler &handler = TheHandler();
    const std::lock_guard lock(handler.mutex);
    handler.interrupted = std::move(interrupted);
}

void InterruptionHandler::Clear()
{
    Set(nullptr);
}

void InterruptionHandler::Interrupt(int exitStatus)
{
    Handler &handler = TheHandler();
    const std::lock_guard lock(handler.mutex);
    if (handler.interrupted)
        handler.interrupted(exitStatus);
    // Reached without a handler, or when the handler returns.
    EndProcess(exitStatus);
}

} // namespace kirilon
