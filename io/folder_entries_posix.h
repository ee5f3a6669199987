#pragma once

#include "folder_entries.h"

#include <string>
#include <vector>

namespace kirilon {

// The entries of the folder open at `handle`, which the listing takes over
// and closes; failures name `folder`.
std::vector<FolderEntry> ReadEntriesOf(int handle, const std::string &folder);

} // namespace kirilon
