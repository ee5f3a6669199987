#pragma once

#include "codepages/high_half.h"

namespace kirilon {

// KOI8-R, the one of Unix mail and news.
inline constexpr HighHalf Koi8RCharacters = HighHalfOf(
    u"─│┌┐└┘├┤┬┴┼▀▄█▌▐"  // 0x80
    u"░▒▓⌠■∙√≈≤≥\u00A0⌡°²·÷"  // 0x90
    u"═║╒ё╓╔╕╖╗╘╙╚╛╜╝╞"  // 0xA0
    u"╟╠╡Ё╢╣╤╥╦╧╨╩╪╫╬©"  // 0xB0
    u"юабцдефгхийклмно"  // 0xC0
    u"пярстужвьызшэщчъ"  // 0xD0
    u"ЮАБЦДЕФГХИЙКЛМНО"  // 0xE0
    u"ПЯРСТУЖВЬЫЗШЭЩЧЪ");  // 0xF0

} // namespace kirilon
