#include "io/platform_path.h"

namespace kirilon {

// The platforms differ only in the characters that separate, which
// PathSeparators gives: on Windows "\", "/" and a drive's ":".
PathParts SplitPath(std::string_view path) noexcept
{
    const auto separator = path.find_last_of(PathSeparators());
    const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    return {path.substr(0, nameStart), path.substr(nameStart)};
}

std::string FolderOf(std::string_view path)
{
    const std::string_view folder = SplitPath(path).folder;
    return folder.empty() ? std::string(".") : std::string(folder);
}

} // namespace kirilon
