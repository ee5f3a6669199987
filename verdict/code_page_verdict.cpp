#include "verdict/code_page_verdict.h"

#include "verdict/code_page_judge.h"

#include <algorithm>

namespace kirilon {

CodePageVerdict JudgeCodePage(std::span<const std::uint8_t> sample) noexcept
{
    CodePageJudge judge;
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
    }
    return "no Cyrillic to go by";
}

} // namespace kirilon
