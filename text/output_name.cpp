/*
 * Builds the output path by one insertion, searching past the folder so that "a.b/REPORT" becomes
 * "a.b/REPORT_c" and not "a_c.b/REPORT".
 */
#include "output_name.h"

#include "io/platform_path.h"

namespace kirilon {

std::string MakeOutputName(const std::string &sourcePath)
{
    const std::size_t nameStart = SplitPath(sourcePath).folder.size();
    const auto dot = sourcePath.find('.', nameStart);

    std::string output = sourcePath;
    output.insert(dot == std::string::npos ? output.size() : dot, "_c");
    return output;
}

} // namespace kirilon
