/*
 * Adds a closing full stop to a text whose last byte calls for one.
 */
#include "full_stop.h"

namespace kirilon {

namespace {

constexpr unsigned char FullStop = '.';

} // namespace

bool NeedsFullStop(std::string_view utf8Text) noexcept
{
    // Where char is signed, bytes from 0x80 up would be negative and compare below the full stop
    // without the cast.
    return !utf8Text.empty() && static_cast<unsigned char>(utf8Text.back()) > FullStop;
}

std::string WithFullStop(std::string_view utf8Text)
{
    std::string finished(utf8Text);
    if (NeedsFullStop(utf8Text))
        finished += static_cast<char>(FullStop);
    return finished;
}

} // namespace kirilon
