#pragma once

#include <optional>
#include <string>

namespace kirilon {

// What to say instead of starting when the window has nowhere to appear: on
// Linux, no X display and no Wayland display in the environment, and no other
// Qt platform chosen (QT_QPA_PLATFORM or -platform). Qt would abort there
// with advice to reinstall the program. Nothing on Windows.
std::optional<std::string> NoDisplayMessage(int argc, char **argv);

} // namespace kirilon
