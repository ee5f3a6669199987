/*
 * Words what a run says of a file by its verdict, and how many files it left alone. ReadAs picks
 * the wording: whether the page came from the verdict is tested before the page itself. Names put
 * into a translated message are translated first.
 */
#include "cli/report/verdict_lines.h"

#include "cli/translation/outside_texts.h"
#include "cli/translation/translation.h"
#include "run/source_verdict.h"

namespace kirilon::cli {

ReadAs ReadAsOf(const ConvertOptions &options)
{
    return {options.conversion.source, options.sourceFromVerdict};
}

namespace {

std::string NameOf(CodePageVerdict verdict)
{
    // Looked up at run time among the outside texts; a name not listed there stays in English.
    return TranslatedOutsideText(std::string(VerdictName(verdict)));
}

std::string NameOf(CodePage page)
{
    return TranslatedOutsideText(std::string(CodePageName(page)));
}

} // namespace

std::string NotConvertedLine(const std::string &name, CodePageVerdict verdict, const ReadAs &readAs)
{
    // A binary file or text of another script is in no encoding to compare with.
    if (verdict == CodePageVerdict::Binary || verdict == CodePageVerdict::NotCyrillic)
        return Filled(Translated("%s: not converted: %s (--force converts it)"), {name, NameOf(verdict)});
    // A verdict that stands for a code page ends here; one that stands for none falls through to
    // the next message.
    if (readAs.fromVerdict && PageOfVerdict(verdict))
        return Filled(Translated("%s: not converted: looks like %s, already the output's (--force converts it)"),
                      {name, NameOf(verdict)});
    if (readAs.fromVerdict)
        return Filled(Translated("%s: not converted: looks like %s, none to convert from (--force converts it)"),
                      {name, NameOf(verdict)});
    // Code page 866 has a message of its own below, with the number in its text; another page's
    // name fills the third "%s".
    if (readAs.source != CodePage::Cp866)
        return Filled(Translated("%s: not converted: looks like %s, not %s (--force converts it)"),
                      {name, NameOf(verdict), NameOf(readAs.source)});
    return Filled(Translated("%s: not converted: looks like %s, not 866 (--force converts it)"),
                  {name, NameOf(verdict)});
}

std::string LeftAloneCount(std::int64_t count, const ReadAs &readAs)
{
    // Comes first because `source` may still hold its default, Cp866: a count of 3 then gives "3
    // left alone", naming no page.
    if (readAs.fromVerdict)
        return Filled(Translated("%s left alone"), {std::to_string(count)});
    if (readAs.source == CodePage::Cp866)
        return Filled(Translated("%s not in code page 866"), {std::to_string(count)});
    return Filled(Translated("%s not in %s"), {std::to_string(count), NameOf(readAs.source)});
}

std::string VerdictLine(const std::string &name, CodePageVerdict verdict)
{
    return name + ": " + std::string(VerdictName(verdict));
}

} // namespace kirilon::cli
