#pragma once

#include "codepages/high_half.h"

namespace kirilon {

// Code page 1251, the Windows one.
inline constexpr HighHalf Cp1251Characters = HighHalfOf(
    u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ"  // 0x80
    u"ђ‘’“”•–—\000™љ›њќћџ"  // 0x90
    u"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї"  // 0xA0
    u"°±Ііґµ¶·ё№є»јЅѕї"  // 0xB0
    u"АБВГДЕЖЗИЙКЛМНОП"  // 0xC0
    u"РСТУФХЦЧШЩЪЫЬЭЮЯ"  // 0xD0
    u"абвгдежзийклмноп"  // 0xE0
    u"рстуфхцчшщъыьэюя");  // 0xF0

} // namespace kirilon
