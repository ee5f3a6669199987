#pragma once

#include "codepages/cp1251.h"
#include "codepages/cp866.h"
#include "codepages/ibm855.h"
#include "codepages/iso_8859_5.h"
#include "codepages/koi8_r.h"
#include "codepages/mac_cyrillic.h"

#include <string_view>

namespace kirilon {

// The encodings a text can be read in or written to: the single-byte
// Cyrillic code pages, each one a table, and UTF-8.
enum class CodePage { Cp866, Cp1251, Koi8R, Iso8859_5, MacCyrillic, Ibm855, Utf8 };

// The table of a single-byte code page; none for UTF-8.
constexpr const HighHalf *CharactersOf(CodePage page) noexcept
{
    switch (page) {
    case CodePage::Cp866: return &Cp866Characters;
    case CodePage::Cp1251: return &Cp1251Characters;
    case CodePage::Koi8R: return &Koi8RCharacters;
    case CodePage::Iso8859_5: return &Iso8859_5Characters;
    case CodePage::MacCyrillic: return &MacCyrillicCharacters;
    case CodePage::Ibm855: return &Ibm855Characters;
    case CodePage::Utf8: return nullptr;
    }
    return nullptr;
}

// "code page 866", "KOI8-R", "UTF-8": as messages name it.
constexpr std::string_view CodePageName(CodePage page) noexcept
{
    switch (page) {
    case CodePage::Cp866: return "code page 866";
    case CodePage::Cp1251: return "code page 1251";
    case CodePage::Koi8R: return "KOI8-R";
    case CodePage::Iso8859_5: return "ISO-8859-5";
    case CodePage::MacCyrillic: return "MacCyrillic";
    case CodePage::Ibm855: return "IBM855";
    case CodePage::Utf8: return "UTF-8";
    }
    return "";
}

} // namespace kirilon
