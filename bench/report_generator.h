#pragma once

#include <cstdint>
#include <string>

namespace kirilon::bench {

// Writes a printer report of about `bytes` bytes in code page 866: Cyrillic
// words, runs of spaces, box-drawing rules, CR LF line ends. The same size
// always gives the same file.
void WriteReport(const std::string &path, std::int64_t bytes);

} // namespace kirilon::bench
