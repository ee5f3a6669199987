#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kirilon {

// What a text most likely is, judged from its first bytes.
enum class CodePageVerdict {
    Cp866,       // the DOS code page, the one the conversion reads
    Cp1251,      // the Windows code page: converted already, most likely by us
    Koi8R,
    Utf8,
    NoCyrillic,  // no byte at or above 0x80, or too few letters to tell
    Iso8859_5,
    MacCyrillic,
    Ibm855,
    Utf16,
    Utf32,
    Binary,       // bytes no text holds: a program, a picture, an archive
    NotCyrillic,  // text, but Russian in none of the code pages known
};

// The most the verdict looks at: the first 64 KiB of a file.
inline constexpr std::size_t VerdictSampleSize = 64 * 1024;

// Judges `sample`, a file's first bytes (at most VerdictSampleSize; a sample
// may end inside a character). Valid UTF-8 with multi-byte characters is
// UTF-8. Otherwise the letters are scored under each code page by a
// letter-pair model of Russian, with the runs of box drawing (═══, ───) left
// out of every reading: they are the DOS code page's, not letters. The
// verdict goes against code page 866 only when another reading is clearly
// better, since losing a real DOS file is worse than converting a doubtful
// one. Reads the sample once and allocates nothing.
CodePageVerdict JudgeCodePage(std::span<const std::uint8_t> sample) noexcept;

// "code page 866", "code page 1251", "KOI8-R", "UTF-8", "no Cyrillic to go by",
// "ISO-8859-5", "MacCyrillic", "IBM855", "UTF-16", "UTF-32", "binary",
// "not Cyrillic text".
std::string_view VerdictName(CodePageVerdict verdict) noexcept;

// Whether a file with this verdict is not to be converted (unless forced).
constexpr bool IsAgainst866(CodePageVerdict verdict) noexcept
{
    return verdict != CodePageVerdict::Cp866 && verdict != CodePageVerdict::NoCyrillic;
}

} // namespace kirilon
