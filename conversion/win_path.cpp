#include "platform_path.h"

namespace kirilon {

// Windows takes "/" as well as "\", and a drive's ":" ends a folder too:
// "C:REPORT.PRN" is REPORT.PRN in drive C's current folder.
std::string_view PathSeparators() noexcept { return "\\/:"; }

} // namespace kirilon
