#pragma once

namespace kirilon::cli {

// The command's exit status.
namespace ExitStatus {
inline constexpr int AllConverted = 0;
inline constexpr int SomeFailed = 1;   // the others were still converted
inline constexpr int UsageError = 2;   // nothing was converted
} // namespace ExitStatus

} // namespace kirilon::cli
