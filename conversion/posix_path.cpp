#include "platform_path.h"

namespace kirilon {

// A "\" is an ordinary character of a Linux file name.
char PathSeparator() noexcept { return '/'; }

} // namespace kirilon
