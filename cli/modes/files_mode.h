#pragma once

#include "cli/options/convert_options.h"

namespace kirilon::cli {

// Converts every file the options name or find, prints a line for each in
// that order and the summary, and returns the exit status.
int ConvertFiles(const ConvertOptions &options);

} // namespace kirilon::cli
