#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kirilon {

// The character that separates folders in a path on this platform, the one
// written when a path is put together.
char PathSeparator() noexcept;

// Every character that ends the folder part of a path on this platform: the
// file name is what follows the last of them.
std::string_view PathSeparators() noexcept;

// A path cut after its last separator. Both parts view the path given.
struct PathParts {
    // Everything up to and with the last separator: "dir/", "/", on Windows
    // "C:" or "C:\"; empty for a bare name. Kept with its separator, the
    // folder part of "/A.PRN" is the root and needs no case of its own, and
    // the folder part and the name put together give the path back.
    std::string_view folder;
    // What follows: empty for a path that ends in a separator.
    std::string_view name;
};

PathParts SplitPath(std::string_view path) noexcept;

// The folder part of `path` as a folder to open or look at: "." for a bare name.
std::string FolderOf(std::string_view path);

// A path of the library's bytes as std::filesystem takes it: the bytes as
// they are on Linux; UTF-8 read into UTF-16 on Windows, where a narrow path
// would be read in the ANSI code page.
std::filesystem::path FileSystemPath(const std::string &path);

} // namespace kirilon
