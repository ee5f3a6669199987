#include "cli/report/verdict_lines.h"

namespace kirilon::cli {

std::string NotConvertedLine(const std::string &name, CodePageVerdict verdict)
{
    return name + ": not converted: looks like " + std::string(VerdictName(verdict)) +
           ", not 866 (--force converts it)";
}

std::string VerdictLine(const std::string &name, CodePageVerdict verdict)
{
    return name + ": " + std::string(VerdictName(verdict));
}

} // namespace kirilon::cli
