#pragma once

#include <string>
#include <vector>

namespace kirilon {

// What a Linux shell does for a program and a Windows console leaves to it:
// each path among `arguments` (the program's name first) with * or ? in its
// last part becomes the names in its folder that Windows matches with it,
// letter case ignored as Windows ignores it, in name order, hidden and system
// entries left out as the console's own commands leave them; one that
// matches nothing stays as given. Options stay as they are, and so does the
// value of --mask, a pattern of the command's own; after "--" every argument
// is a path.
std::vector<std::wstring> WithWildcardsExpanded(const std::vector<std::wstring> &arguments);

} // namespace kirilon
