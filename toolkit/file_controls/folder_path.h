#pragma once

#include <QString>

#include <string>

namespace kirilon {

// Paths as this platform's file system spells and compares them. On Linux a
// path is the file system's own bytes, "/" separates folders and letter case
// counts. On Windows a path is UTF-8, "\" separates folders (the current
// folder is given that way), a root is a drive ("C:\") or a network share
// ("\\server\share\"), and letter case does not count.

// Whether two names or paths are the same as file names, by the letter-case
// rule of the platform; separators and dots are compared as they are.
bool SameFileName(const std::string &a, const std::string &b);

// Whether `folder` is `root` itself or lies below it: "/media/usb" holds
// "/media/usb/a", not "/media/usb2"; "C:\" holds "c:\Reports".
bool FolderHolds(const std::string &root, const std::string &folder);

// The root at the top of a full path: "/" on Linux; on Windows the drive
// ("C:\") or the network share ("\\server\share\").
std::string RootOf(const std::string &path);

// A folder path from Qt ("C:/" on Windows) in the platform's own form.
std::string PathFromQt(const QString &path);

} // namespace kirilon
