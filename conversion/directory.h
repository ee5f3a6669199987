#pragma once

#include <string>

namespace kirilon {

// The process's current directory, as the file browser moves it.
// Implemented by the platform file layer; failures raise EInOutError with the
// operating system's code mapped as for every other file operation.
void ChangeDirectory(const std::string &path);
std::string CurrentDirectory();

} // namespace kirilon
