#pragma once

namespace kirilon::cli {

// The names the standard streams go by in the lines, where a file's path would stand.
inline constexpr const char *StandardInputName = "standard input";
inline constexpr const char *StandardOutputName = "standard output";

} // namespace kirilon::cli
