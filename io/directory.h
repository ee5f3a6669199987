#pragma once

#include <string>

namespace kirilon {

// The process's current directory, as the file browser moves it. Paths are
// the bytes the file system takes, whatever their encoding. Implemented by the
// platform file layer; failures raise EInOutError with the operating system's
// code mapped as for every other file operation.
void ChangeDirectory(const std::string &path);
std::string CurrentDirectory();

// The path by which the process's current directory was last reached, also
// when CurrentDirectory fails because that folder has been removed since; the
// root when not even that is known. Cannot fail.
std::string CurrentDirectoryPathAsEntered();

// Whether the drive at `root` ("A:\\") takes removable media, told without
// touching the medium; a system without drive letters has none.
bool IsRemovableDrive(const std::string &root) noexcept;

} // namespace kirilon
