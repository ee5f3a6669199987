#include "cli/report/verdict_lines.h"

#include "run/source_verdict.h"

namespace kirilon::cli {

ReadAs ReadAsOf(const ConvertOptions &options)
{
    return {options.conversion.source, options.sourceFromVerdict};
}

std::string NotConvertedLine(const std::string &name, CodePageVerdict verdict, const ReadAs &readAs)
{
    std::string why = "not 866";
    if (readAs.fromVerdict)
        why = PageOfVerdict(verdict) ? "already the output's" : "none to convert from";
    else if (readAs.source != CodePage::Cp866)
        why = "not " + std::string(CodePageName(readAs.source));
    return name + ": not converted: looks like " + std::string(VerdictName(verdict)) + ", " + why +
           " (--force converts it)";
}

std::string LeftAloneCount(std::int64_t count, const ReadAs &readAs)
{
    if (readAs.fromVerdict)
        return std::to_string(count) + " left alone";
    return std::to_string(count) + " not in " + std::string(CodePageName(readAs.source));
}

std::string VerdictLine(const std::string &name, CodePageVerdict verdict)
{
    return name + ": " + std::string(VerdictName(verdict));
}

} // namespace kirilon::cli
