/*
 * Walks the text once, copying printable ASCII and whole well-formed UTF-8 sequences and writing
 * other bytes as escapes. The lead byte gives the expected length and IsValidUtf8 judges that
 * slice. A rejected sequence costs one byte, so the scan resumes at the very next one.
 */
#include "terminal_text.h"

#include "utf8.h"

namespace kirilon {

namespace {

void AppendEscape(std::string &shown, unsigned char byte)
{
    switch (byte) {
    case '\a': shown += "\\a"; return;
    case '\b': shown += "\\b"; return;
    case '\t': shown += "\\t"; return;
    case '\n': shown += "\\n"; return;
    case '\v': shown += "\\v"; return;
    case '\f': shown += "\\f"; return;
    case '\r': shown += "\\r"; return;
    default: break;
    }
    shown += '\\';
    // Two, three and three bits make the digits: 0x9B gives "\233". The fixed width keeps a digit
    // that follows in the text from joining the escape.
    shown += static_cast<char>('0' + (byte >> 6));
    shown += static_cast<char>('0' + ((byte >> 3) & 7));
    shown += static_cast<char>('0' + (byte & 7));
}

// The length of the UTF-8 sequence a lead byte starts, 0 for no lead byte.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// U+0080 to U+009F, written C2 80 to C2 9F.
bool IsC1Control(std::string_view sequence)
{
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2
        && static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

} // namespace

std::string EscapedForTerminal(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                AppendEscape(shown, byte);
            else
                shown += static_cast<char>(byte);
            ++at;
            continue;
        }
        const std::size_t length = SequenceLength(byte);
        const std::string_view sequence = text.substr(at, length);
        // An empty slice passes IsValidUtf8, so length 0 needs its own test, or the loop would
        // never advance. A C1 pair such as C2 85 is escaped in two rounds, "\302" and then "\205".
        if (length == 0 || sequence.size() < length || !IsValidUtf8(sequence) || IsC1Control(sequence)) {
            AppendEscape(shown, byte);
            ++at;
            continue;
        }
        shown += sequence;
        at += length;
    }
    return shown;
}

} // namespace kirilon
