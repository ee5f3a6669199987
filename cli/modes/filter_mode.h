#pragma once

#include "cli/options/convert_options.h"

namespace kirilon::cli {

// The filter, the path "-" alone: converts standard input to standard output;
// returns the exit status.
int ConvertFilter(const ConvertOptions &options);

} // namespace kirilon::cli
