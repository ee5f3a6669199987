/*
 * Looks for the first dot only after the last separator, so dots in folder names are skipped:
 * "a.b/c.d.e" becomes "a.b/c_c.d.e".
 */
#include "output_name.h"

#include "io/platform_path.h"

namespace kirilon {

std::string MakeOutputName(const std::string &sourcePath)
{
    const auto separator = sourcePath.find_last_of(PathSeparators());
    const auto nameStart = separator == std::string::npos ? 0 : separator + 1;
    const auto dot = sourcePath.find('.', nameStart);

    std::string output = sourcePath;
    output.insert(dot == std::string::npos ? output.size() : dot, "_c");
    return output;
}

} // namespace kirilon
