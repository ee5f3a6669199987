#include "platform_path.h"

namespace kirilon {

// A "\" is an ordinary character of a Linux file name.
std::string_view PathSeparators() noexcept { return "/"; }

} // namespace kirilon
