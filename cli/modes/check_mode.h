#pragma once

#include "cli/options/convert_options.h"

namespace kirilon::cli {

// --check: prints the code page verdict on every file the options name or
// find, a line for each in that order, or with the path "-" alone the verdict
// on standard input; writes nothing else. Returns the exit status.
int CheckFiles(const ConvertOptions &options);

} // namespace kirilon::cli
