#pragma once

#include "codepages/high_half.h"

namespace kirilon {

// IBM code page 855, the other DOS Cyrillic one (Serbian, Macedonian,
// Bulgarian), with box drawing in the places code page 437 has it.
inline constexpr HighHalf Ibm855Characters = HighHalfOf(
    u"ђЂѓЃёЁєЄѕЅіІїЇјЈ"  // 0x80
    u"љЉњЊћЋќЌўЎџЏюЮъЪ"  // 0x90
    u"аАбБцЦдДеЕфФгГ«»"  // 0xA0
    u"░▒▓│┤хХиИ╣║╗╝йЙ┐"  // 0xB0
    u"└┴┬├─┼кК╚╔╩╦╠═╬¤"  // 0xC0
    u"лЛмМнНоОп┘┌█▄Пя▀"  // 0xD0
    u"ЯрРсСтТуУжЖвВьЬ№"  // 0xE0
    u"\u00ADыЫзЗшШэЭщЩчЧ§■\u00A0");  // 0xF0

} // namespace kirilon
