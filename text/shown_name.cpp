/*
 * Chooses one reading for the whole name: a single ill-formed sequence sends every byte, even
 * those of valid characters, through the 866 table.
 */
#include "shown_name.h"

#include "utf8.h"
#include "codepages/cp866.h"

namespace kirilon {

std::string ShownName(std::string_view rawName)
{
    if (IsValidUtf8(rawName))
        return std::string(rawName);
    std::string shown;
    shown.reserve(rawName.size() * 2);
    for (const char byte : rawName) {
        const auto value = static_cast<unsigned char>(byte);
        AppendUtf8(shown, CharacterOf(Cp866Characters, value));
    }
    return shown;
}

} // namespace kirilon
