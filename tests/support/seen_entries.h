#pragma once

#include "io/folder_entries.h"

#include <map>
#include <string>

namespace kirilon::test {

// What a test checks of each entry of a folder, by name.
struct Seen {
    EntryKind kind;
    bool isLink;
    bool isHidden;
    bool operator==(const Seen &) const = default;
};

inline std::map<std::string, Seen> EntriesOf(const std::string &folder)
{
    std::map<std::string, Seen> seen;
    for (const FolderEntry &entry : ReadFolder(folder))
        seen[entry.name] = {entry.kind, entry.isLink, entry.isHidden};
    return seen;
}

} // namespace kirilon::test
