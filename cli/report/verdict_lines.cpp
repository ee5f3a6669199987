#include "cli/report/verdict_lines.h"

#include "cli/translation/outside_texts.h"
#include "cli/translation/translation.h"

namespace kirilon::cli {

std::string NotConvertedLine(const std::string &name, CodePageVerdict verdict)
{
    return Filled(Translated("%s: not converted: looks like %s, not 866 (--force converts it)"),
                  {name, TranslatedOutsideText(std::string(VerdictName(verdict)))});
}

std::string VerdictLine(const std::string &name, CodePageVerdict verdict)
{
    return name + ": " + std::string(VerdictName(verdict));
}

} // namespace kirilon::cli
