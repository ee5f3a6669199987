#pragma once

#include "verdict/code_page_verdict.h"

#include <string>

namespace kirilon::cli {

// "REPORT.PRN: not converted: looks like code page 1251, not 866 (--force converts it)",
// "REPORT.PRN: not converted: binary (--force converts it)"
std::string NotConvertedLine(const std::string &name, CodePageVerdict verdict);

// "REPORT.PRN: code page 866", the line of --check.
std::string VerdictLine(const std::string &name, CodePageVerdict verdict);

} // namespace kirilon::cli
