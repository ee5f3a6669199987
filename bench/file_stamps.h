#pragma once

#include <string>

namespace kirilon::bench {

// The seconds from a file's creation to its last write, by the file system's
// own stamps (its birth time and its modification time): the time a run
// spent writing it, without what the process did before and after.
// Throws when the file system keeps no birth time.
double SecondsFromCreationToLastWrite(const std::string &path);

} // namespace kirilon::bench
