#pragma once

#include "cli/options/convert_options.h"
#include "verdict/code_page_verdict.h"

#include <cstdint>
#include <string>

namespace kirilon::cli {

// What the files are read as, which the lines of those left alone name.
struct ReadAs {
    CodePage source = CodePage::Cp866;
    bool fromVerdict = false;   // --from auto
};

ReadAs ReadAsOf(const ConvertOptions &options);

// "REPORT.PRN: not converted: looks like code page 1251, not 866 (--force
// converts it)"; "..., not KOI8-R (...)" for --from koi8-r; for --from auto
// "..., already the output's (...)" or "..., none to convert from (...)";
// "REPORT.PRN: not converted: binary (--force converts it)" whatever it is read as.
std::string NotConvertedLine(const std::string &name, CodePageVerdict verdict, const ReadAs &readAs = {});

// "3 not in code page 866", "3 not in KOI8-R", or for --from auto "3 left alone".
std::string LeftAloneCount(std::int64_t count, const ReadAs &readAs);

// "REPORT.PRN: code page 866", the line of --check.
std::string VerdictLine(const std::string &name, CodePageVerdict verdict);

} // namespace kirilon::cli
