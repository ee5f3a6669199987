/*
 * Joins and splits the paths of a FileAt, whose name is looked up in its folder or is a path
 * itself.
 */
#include "open_folder.h"

#include "platform_path.h"

namespace kirilon {

std::string FileAt::Path() const
{
    if (!folder)
        return name;
    const std::string &folderPath = folder->Path();
    // No second separator is added: "/" and "a" give "/a".
    if (!folderPath.empty() && folderPath.find_last_of(PathSeparators()) == folderPath.size() - 1)
        return folderPath + name;
    return folderPath + PathSeparator() + name;
}

FileAt FileAt::Renamed(const std::string &newName) const
{
    if (folder)
        return FileAt(*folder, newName);
    return FileAt(std::string(SplitPath(name).folder) + newName);
}

std::string FileAt::Name() const
{
    return std::string(SplitPath(name).name);
}

} // namespace kirilon
