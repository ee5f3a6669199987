#include "platform_path.h"

namespace kirilon {

char PathSeparator() noexcept { return '\\'; }

// Windows takes "/" as well as "\", and a drive's ":" ends a folder too:
// "C:REPORT.PRN" is REPORT.PRN in drive C's current folder.
std::string_view PathSeparators() noexcept { return "\\/:"; }

std::filesystem::path FileSystemPath(const std::string &path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

} // namespace kirilon
