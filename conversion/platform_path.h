#pragma once

#include <string_view>

namespace kirilon {

// The characters that end the folder part of a path on this platform: the
// file name is what follows the last of them.
std::string_view PathSeparators() noexcept;

} // namespace kirilon
