#pragma once

#include <functional>

namespace kirilon {

// The handler of the InterruptionWatch that lives, kept under a lock that the
// end of the watch takes too, so that the handler never runs past the watch.
class InterruptionHandler {
public:
    static void Set(std::function<void(int exitStatus)> interrupted);
    static void Clear();

    // From the thread that caught the interruption: calls the handler, if a
    // watch lives, then ends the process with `exitStatus`.
    [[noreturn]] static void Interrupt(int exitStatus);
};

} // namespace kirilon
