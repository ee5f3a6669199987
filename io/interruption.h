#pragma once

#include <functional>

namespace kirilon {

// What ends the command before its end: SIGINT (Ctrl+C), SIGTERM and SIGHUP
// on Linux; Ctrl+C, Ctrl+Break and the closing of the console on Windows.
//
// While the object lives, such a signal no longer ends the process on the
// spot: it calls `interrupted` on a thread of its own with the status to exit
// with (130 for SIGINT and Ctrl+C, 143 for SIGTERM, 129 for SIGHUP, 143 for
// the others on Windows), and `interrupted` ends the process. Make it before
// any other thread starts, so that every thread leaves the signals to the
// watcher. When no thread can be started to watch, the signals keep their
// usual effect. Once the object has gone, a signal ends the process with its
// status at once; `interrupted` is never called after that.
class InterruptionWatch {
public:
    explicit InterruptionWatch(std::function<void(int exitStatus)> interrupted);
    ~InterruptionWatch();
    InterruptionWatch(const InterruptionWatch &) = delete;
    InterruptionWatch &operator=(const InterruptionWatch &) = delete;
};

// Ends the process at once with `exitStatus`, from any thread, without
// running destructors or the handlers registered with atexit.
[[noreturn]] void EndProcess(int exitStatus) noexcept;

} // namespace kirilon
