/*
 * One mapping from verdict to code page serves both the choice to skip a file and the choice of
 * its source page.
 */
#include "source_verdict.h"

namespace kirilon {

std::optional<CodePage> PageOfVerdict(CodePageVerdict verdict) noexcept
{
    switch (verdict) {
    case CodePageVerdict::Cp866:
    case CodePageVerdict::NoCyrillic: return CodePage::Cp866;
    case CodePageVerdict::Cp1251: return CodePage::Cp1251;
    case CodePageVerdict::Koi8R: return CodePage::Koi8R;
    case CodePageVerdict::Utf8: return CodePage::Utf8;
    case CodePageVerdict::Iso8859_5: return CodePage::Iso8859_5;
    case CodePageVerdict::MacCyrillic: return CodePage::MacCyrillic;
    case CodePageVerdict::Ibm855: return CodePage::Ibm855;
    case CodePageVerdict::Utf16:
    case CodePageVerdict::Utf32:
    case CodePageVerdict::Binary:
    case CodePageVerdict::NotCyrillic: return std::nullopt;
    }
    // Reached only by a value that no case above lists.
    return std::nullopt;
}

bool LeavesAlone(const ConversionOptions &conversion, bool sourceFromVerdict, CodePageVerdict verdict) noexcept
{
    if (sourceFromVerdict) {
        const std::optional<CodePage> page = PageOfVerdict(verdict);
        // NoCyrillic's 866 is a fallback, so with an 866 target that file is still converted,
        // while a Cp866 verdict is left alone.
        return !page || (verdict != CodePageVerdict::NoCyrillic && *page == PageOf(conversion.encoding));
    }
    // Must precede the comparison: NoCyrillic maps to 866 and would otherwise mismatch a source of
    // 1251.
    if (verdict == CodePageVerdict::NoCyrillic)
        return false;
    // An empty optional equals no code page, so a Binary or Utf16 verdict gives true whatever the
    // source.
    return PageOfVerdict(verdict) != conversion.source;
}

ConversionOptions WithSourceOf(ConversionOptions conversion, CodePageVerdict verdict) noexcept
{
    conversion.source = PageOfVerdict(verdict).value_or(CodePage::Cp866);
    return conversion;
}

} // namespace kirilon
