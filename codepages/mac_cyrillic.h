#pragma once

#include "codepages/high_half.h"

namespace kirilon {

// MacCyrillic (x-mac-cyrillic), the classic Mac OS one, in iconv's form
// (0xFF is the currency sign).
inline constexpr HighHalf MacCyrillicCharacters = HighHalfOf(
    u"АБВГДЕЖЗИЙКЛМНОП"  // 0x80
    u"РСТУФХЦЧШЩЪЫЬЭЮЯ"  // 0x90
    u"†°Ґ£§•¶І®©™Ђђ≠Ѓѓ"  // 0xA0
    u"∞±≤≥іµґЈЄєЇїЉљЊњ"  // 0xB0
    u"јЅ¬√ƒ≈∆«»…\u00A0ЋћЌќѕ"  // 0xC0
    u"–—“”‘’÷„ЎўЏџ№Ёёя"  // 0xD0
    u"абвгдежзийклмноп"  // 0xE0
    u"рстуфхцчшщъыьэю¤");  // 0xF0

} // namespace kirilon
