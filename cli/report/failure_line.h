#pragma once

#include <string>

namespace kirilon::cli {

// "REPORT.PRN: File not found.": the file's path (or the stream's name), then
// the failure's text finished as a sentence.
std::string FailureLine(const std::string &name, const std::string &failure);

} // namespace kirilon::cli
