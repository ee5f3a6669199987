#pragma once

#include "codepages/high_half.h"

namespace kirilon {

// ISO-8859-5, the Cyrillic of the ISO 8859 family: Unix systems of the early
// nineties used it before KOI8-R and UTF-8. 0x80 to 0x9F are the C1 controls.
inline constexpr HighHalf Iso8859_5Characters = HighHalfOf(
    u"\u0080\u0081\u0082\u0083\u0084\u0085\u0086\u0087\u0088\u0089\u008A\u008B\u008C\u008D\u008E\u008F"  // 0x80
    u"\u0090\u0091\u0092\u0093\u0094\u0095\u0096\u0097\u0098\u0099\u009A\u009B\u009C\u009D\u009E\u009F"  // 0x90
    u"\u00A0ЁЂЃЄЅІЇЈЉЊЋЌ\u00ADЎЏ"  // 0xA0
    u"АБВГДЕЖЗИЙКЛМНОП"  // 0xB0
    u"РСТУФХЦЧШЩЪЫЬЭЮЯ"  // 0xC0
    u"абвгдежзийклмноп"  // 0xD0
    u"рстуфхцчшщъыьэюя"  // 0xE0
    u"№ёђѓєѕіїјљњћќ§ўџ");  // 0xF0

} // namespace kirilon
