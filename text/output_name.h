#pragma once

#include <string>

namespace kirilon {

// The converted sibling of a source file: "_c" before the first "." of the
// file name, or at the end when the name has none. The folder part, everything
// up to the last path separator, is left as it is.
std::string MakeOutputName(const std::string &sourcePath);

} // namespace kirilon
