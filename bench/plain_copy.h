#pragma once

#include <cstddef>
#include <string>

namespace kirilon::bench {

// read + write with a buffer of `bufferSize`: the floor any run stands on.
void CopyFile(const std::string &from, const std::string &to, std::size_t bufferSize);

// Writes the file's pages to the disk and drops them from the page cache, so
// that the next read of it comes from the disk.
void DropFromCache(const std::string &path);

} // namespace kirilon::bench
