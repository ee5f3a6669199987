#pragma once

#include <string_view>

namespace kirilon {

// The character that separates folders in a path on this platform, the one
// written when a path is put together.
char PathSeparator() noexcept;

// Every character that ends the folder part of a path on this platform: the
// file name is what follows the last of them.
std::string_view PathSeparators() noexcept;

} // namespace kirilon
