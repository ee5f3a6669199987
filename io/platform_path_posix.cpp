#include "platform_path.h"

namespace kirilon {

char PathSeparator() noexcept { return '/'; }

// A "\" is an ordinary character of a Linux file name.
std::string_view PathSeparators() noexcept { return "/"; }

std::filesystem::path FileSystemPath(const std::string &path) { return path; }

} // namespace kirilon
