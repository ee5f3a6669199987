/*
 * Expands wildcard paths in a program's arguments through the Windows file search. One pass over
 * the list decides for each argument whether it is a path, using two flags carried over from the
 * arguments before it. Only a path with a wildcard reaches the search, whose sorted matches take
 * its place in the result; everything else is copied through in its original position.
 */
#include "wildcard_arguments_win.h"

#include <algorithm>
#include <string_view>
#include <windows.h>

namespace kirilon {

namespace {

constexpr std::wstring_view Wildcards = L"*?";

bool HasWildcard(std::wstring_view text)
{
    return text.find_first_of(Wildcards) != std::wstring_view::npos;
}

// Where the last part of a path starts: after its last separator, or after
// the drive of "C:*.PRN".
std::size_t NameStart(std::wstring_view path)
{
    const std::size_t separator = path.find_last_of(L"\\/:");
    return separator == std::wstring_view::npos ? 0 : separator + 1;
}

bool IsListed(const WIN32_FIND_DATAW &entry)
{
    const std::wstring_view name = entry.cFileName;
    return name != L"." && name != L".." && (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

// The paths `pattern` matches, its folder part as given; none when its folder
// part has a wildcard too, which Windows does not match.
std::vector<std::wstring> PathsMatching(const std::wstring &pattern)
{
    // The search reports bare names, so the folder text is put back before each: "docs\*.txt"
    // splits at 5 and gives "docs\a.txt".
    const std::size_t nameStart = NameStart(pattern);
    const std::wstring folder = pattern.substr(0, nameStart);
    std::vector<std::wstring> paths;
    if (HasWildcard(folder))
        return paths;
    WIN32_FIND_DATAW entry {};
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return paths;
    // The opening call has already filled the first entry, so it is tested before the next is
    // fetched.
    do {
        if (IsListed(entry))
            paths.push_back(folder + entry.cFileName);
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    // The search order depends on the file system, so it is not relied on.
    std::sort(paths.begin(), paths.end(), [](const std::wstring &left, const std::wstring &right) {
        return ::CompareStringOrdinal(left.c_str(), -1, right.c_str(), -1, TRUE) == CSTR_LESS_THAN;
    });
    return paths;
}

} // namespace

std::vector<std::wstring> WithWildcardsExpanded(const std::vector<std::wstring> &arguments)
{
    std::vector<std::wstring> expanded;
    bool optionsEnded = false;
    bool maskValue = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::wstring &argument = arguments[index];
        const bool isOption = !optionsEnded && argument.starts_with(L"-") && argument != L"-";
        const bool isPath = index > 0 && !isOption && !maskValue;
        // Set only after isPath has read the previous value: in "--mask *.a *.b", "*.a" is kept
        // and clears the flag, and "*.b" is expanded.
        maskValue = !optionsEnded && argument == L"--mask";
        // Takes effect from the next argument, so "--" itself is kept as an option while a later
        // "-*.txt" is expanded.
        optionsEnded = optionsEnded || (isOption && argument == L"--");
        const std::vector<std::wstring> matches = isPath && HasWildcard(argument) ? PathsMatching(argument)
                                                                                  : std::vector<std::wstring> {};
        // Empty both for an argument that was not searched and for a search without listed
        // matches.
        if (matches.empty())
            expanded.push_back(argument);
        else
            expanded.insert(expanded.end(), matches.begin(), matches.end());
    }
    return expanded;
}

} // namespace kirilon
