/*
 * Runs a handler inside a catch-all and passes what escapes to the one failure handler set for the
 * process, or to stderr when there is none.
 */
#include "event_dispatch.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace kirilon {

namespace {

FailureHandler &CurrentFailureHandler()
{
    static FailureHandler handler;
    return handler;
}

void ReportWithoutHandler(std::exception_ptr failure) noexcept
{
    // A stored exception shows its type and message only when it is thrown again.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kirilon: unhandled failure: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "kirilon: unhandled failure\n");
    }
}

} // namespace

void SetFailureHandler(FailureHandler handler)
{
    CurrentFailureHandler() = std::move(handler);
}

void DispatchEvent(const std::function<void()> &handler) noexcept
{
    try {
        handler();
    } catch (...) {
        // Held here so that a second failure, thrown by show, still leaves the first one to
        // report.
        const auto failure = std::current_exception();
        try {
            if (auto &show = CurrentFailureHandler())
                show(failure);
            else
                ReportWithoutHandler(failure);
        } catch (...) {
            // The error box itself failed: nothing is left to show it with.
            ReportWithoutHandler(failure);
        }
    }
}

} // namespace kirilon
