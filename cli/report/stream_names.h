#pragma once

#include "cli/translation/translation.h"

namespace kirilon::cli {

// The names the standard streams go by in the lines, where a file's path
// would stand: translated where they are printed, except in --check's
// verdict lines, which stay the same in every language.
inline constexpr const char *StandardInputName = TranslatedLater("standard input");
inline constexpr const char *StandardOutputName = TranslatedLater("standard output");

} // namespace kirilon::cli
