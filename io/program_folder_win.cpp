/*
 * Asks Windows for the program's own path and the user's display language; either result is empty
 * when its call fails.
 */
#include "io/program_folder.h"

#include <windows.h>

#include <string>

namespace kirilon {

std::filesystem::path ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer's size means the path was cut off: at 260 the buffer
        // doubles to 520 and the call is repeated.
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

std::string UserInterfaceLanguage()
{
    const LCID locale = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
    // The size includes the closing zero, which ends the loop below.
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (::LCIDToLocaleName(locale, name, LOCALE_NAME_MAX_LENGTH, 0) == 0)
        return {};
    // "ru-RU" as Windows writes it, "ru_RU" as gettext reads it; the names are ASCII.
    std::string language;
    for (const wchar_t *c = name; *c != L'\0'; ++c)
        language.push_back(*c == L'-' ? '_' : static_cast<char>(*c));
    return language;
}

} // namespace kirilon
