#pragma once

#include <string>
#include <string_view>

namespace kirilon {

// How a failure's text is finished when it is shown: a "." is added unless the
// text is empty or the code of its last character is at most that of "."
// itself (0x2E), so "File not found" gets one and "Done.", "Stop!" or
// "(code 5)" stay as they are. The text is UTF-8: a character beyond ASCII
// ends in a byte of 0x80 or more, so the last byte decides as the last
// character would.
bool NeedsFullStop(std::string_view utf8Text) noexcept;

std::string WithFullStop(std::string_view utf8Text);

} // namespace kirilon
