#pragma once

#include "codepages/high_half.h"

namespace kirilon {

// Code page 866, the DOS one: letters, box drawing, shades and a few symbols.
inline constexpr HighHalf Cp866Characters = HighHalfOf(
    u"АБВГДЕЖЗИЙКЛМНОП"  // 0x80
    u"РСТУФХЦЧШЩЪЫЬЭЮЯ"  // 0x90
    u"абвгдежзийклмноп"  // 0xA0
    u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"  // 0xB0
    u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"  // 0xC0
    u"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"  // 0xD0
    u"рстуфхцчшщъыьэюя"  // 0xE0
    u"ЁёЄєЇїЎў°∙·√№¤■\u00A0");  // 0xF0

} // namespace kirilon
