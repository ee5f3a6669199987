#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kirilon {

// The character that separates folders in a path on this platform, the one
// written when a path is put together.
char PathSeparator() noexcept;

// Every character that ends the folder part of a path on this platform: the
// file name is what follows the last of them.
std::string_view PathSeparators() noexcept;

// A path of the library's bytes as std::filesystem takes it: the bytes as
// they are on Linux; UTF-8 read into UTF-16 on Windows, where a narrow path
// would be read in the ANSI code page.
std::filesystem::path FileSystemPath(const std::string &path);

} // namespace kirilon
