#pragma once

#include <exception>
#include <string>

namespace kirilon {

// The process's current directory. Paths are the bytes the file system
// gives and takes, so that a folder whose name is not valid UTF-8 (a DOS
// name in code page 866) is reached like any other; a failure to change
// raises EInOutError with the operating system's code.
void ChangeCurrentFolder(const std::string &folder);
std::string CurrentFolder();

// Goes back to a folder shown before, after a change to another folder could
// not be completed (the folder was entered but could not be read). When that
// folder has gone as well, the current directory stays where it is: the
// failure to report is the new folder's.
void ReturnToFolder(const std::string &folder) noexcept;

// Whether two folder paths name the same folder as file names do on this
// platform: letter case counts on Linux, not on Windows; "a/b/" and "a/b"
// are the same.
bool SameFolderName(const std::string &a, const std::string &b);

// The folder above `folder`: "/a/b" gives "/a", "/a" gives "/", "C:\a"
// gives "C:\"; a root is its own parent.
std::string ParentFolder(const std::string &folder);

// Makes sure the process starts in a folder the browsing controls can show.
// When the current directory has been removed or cannot be read, it moves to
// the nearest folder above it that can (the root at worst) and returns the
// failure, for the error box once the main window is up; otherwise it returns
// nothing and changes nothing.
std::exception_ptr EnterReadableFolder();

} // namespace kirilon
