#include "cli/report/verdict_lines.h"

namespace kirilon::cli {

std::string NotConvertedLine(const std::string &name, CodePageVerdict verdict)
{
    const std::string what(VerdictName(verdict));
    // A binary file or text of another script is in no encoding to compare with 866.
    if (verdict == CodePageVerdict::Binary || verdict == CodePageVerdict::NotCyrillic)
        return name + ": not converted: " + what + " (--force converts it)";
    return name + ": not converted: looks like " + what + ", not 866 (--force converts it)";
}

std::string VerdictLine(const std::string &name, CodePageVerdict verdict)
{
    return name + ": " + std::string(VerdictName(verdict));
}

} // namespace kirilon::cli
