#pragma once

#include <string>
#include <vector>

namespace kirilon {

// What a folder entry is, a link taken as what it leads to: a link to a
// regular file is a File, a link to a folder a Folder; a dangling link, a
// FIFO, a socket or a device is Other, which nobody lists or opens.
enum class EntryKind { File, Folder, Other };

struct FolderEntry {
    std::string name;      // exactly the bytes the file system gives
    EntryKind kind = EntryKind::Other;
    bool isLink = false;   // reached through a symbolic link (a reparse point on Windows)
    bool isHidden = false; // a dot name on Linux; hidden or system on Windows
};

// The entries of `folder`, without "." and "..", in the order the file system
// gives them. Raises EInOutError with the mapped code when the folder cannot
// be read (missing, not a folder, no read permission).
std::vector<FolderEntry> ReadFolder(const std::string &folder);

// Fails exactly as ReadFolder would when `folder` cannot be listed, without
// reading its entries: a start in a folder of 100,000 files checks it once
// and then reads it only for the lists.
void CheckFolderCanBeRead(const std::string &folder);

} // namespace kirilon
