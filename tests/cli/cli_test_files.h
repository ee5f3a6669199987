#pragma once

#include "test_files.h"

#include <set>
#include <string>

namespace kirilon::test {

// A report-like source of `length` bytes: every byte value a text holds, runs of spaces,
// tabs and line ends, so that both space rules and every letter show.
Bytes SampleReport(std::size_t length);

// Every path under `folder` (relative, sorted) with its content: a picture of
// a tree to compare before and after a run.
std::set<std::pair<std::string, Bytes>> TreeOf(const std::string &folder);

} // namespace kirilon::test
