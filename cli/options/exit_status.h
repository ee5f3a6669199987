#pragma once

namespace kirilon::cli {

// The command's exit status.
namespace ExitStatus {
inline constexpr int AllConverted = 0;
inline constexpr int SomeFailed = 1;   // the others were still converted
inline constexpr int UsageError = 2;   // nothing was converted
// The reader of standard output has gone: the status a shell shows for a
// program that SIGPIPE ended (128 + 13), on every platform, as the tools
// ended by a closed pipe show it.
inline constexpr int OutputClosed = 141;
} // namespace ExitStatus

} // namespace kirilon::cli
