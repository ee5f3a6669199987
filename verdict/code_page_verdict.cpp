/*
 * Runs one in-memory sample through a fresh CodePageJudge, and maps verdicts to fixed names held
 * in string literals, so the views never dangle.
 */
#include "verdict/code_page_verdict.h"

#include "verdict/code_page_judge.h"

#include <algorithm>

namespace kirilon {

CodePageVerdict JudgeCodePage(std::span<const std::uint8_t> sample) noexcept
{
    CodePageJudge judge;
    // first() needs a count within the span: 10 bytes stay 10, 100 KiB is cut to 65536. The
    // returned flag can be dropped, as Verdict() also answers for an unsettled sample.
    judge.TakeUntilSettled(sample.first(std::min(sample.size(), VerdictSampleSize)));
    return judge.Verdict();
}

std::string_view VerdictName(CodePageVerdict verdict) noexcept
{
    switch (verdict) {
    case CodePageVerdict::Cp866: return "code page 866";
    case CodePageVerdict::Cp1251: return "code page 1251";
    case CodePageVerdict::Koi8R: return "KOI8-R";
    case CodePageVerdict::Utf8: return "UTF-8";
    case CodePageVerdict::NoCyrillic: return "no Cyrillic to go by";
    case CodePageVerdict::Iso8859_5: return "ISO-8859-5";
    case CodePageVerdict::MacCyrillic: return "MacCyrillic";
    case CodePageVerdict::Ibm855: return "IBM855";
    case CodePageVerdict::Utf16: return "UTF-16";
    case CodePageVerdict::Utf32: return "UTF-32";
    case CodePageVerdict::Binary: return "binary";
    case CodePageVerdict::NotCyrillic: return "not Cyrillic text";
    }
    // Reached only by a value outside the enumerators, each of which has its case above.
    return "no Cyrillic to go by";
}

} // namespace kirilon
