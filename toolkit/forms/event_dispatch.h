#pragma once

#include <exception>
#include <functional>

namespace kirilon {

// Every handler the toolkit calls for a window message (a click, a double
// click, a key, a browsing step) goes through DispatchEvent. A failure that
// escapes the handler stops there: it never unwinds into Qt's frames, and is
// handed to the failure handler, which the application object sets to its
// error box.
using FailureHandler = std::function<void(std::exception_ptr)>;

void SetFailureHandler(FailureHandler handler);
void DispatchEvent(const std::function<void()> &handler) noexcept;

} // namespace kirilon
