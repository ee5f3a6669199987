#pragma once

#include <string>
#include <string_view>

namespace kirilon {

// Text bound for a terminal with every byte that a terminal would act on
// instead of showing written as an escape, so that a file name cannot move
// the cursor, rewrite the screen or send the terminal a command: the control
// characters below 0x20 and 0x7F ("\n", "\r", "\t", "\b", "\f", "\v", "\a"
// by their letters, the others in octal, ESC as "\033"), the C1 controls
// U+0080 to U+009F, and each byte that is not part of well-formed UTF-8
// (which an 8-bit terminal would take as a C1 control), in octal. Every other
// character stays as it is, "\" included.
std::string EscapedForTerminal(std::string_view text);

} // namespace kirilon
