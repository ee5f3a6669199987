/*
 * Converts text between UTF-8 and UTF-16 and builds the prefixed full paths that the Windows file
 * functions accept at any usual length. Both conversions call the system twice, once for the size
 * and once to fill a string of exactly that size. LongWidePath decodes the path, resolves it and
 * only then picks a prefix, because the choice depends on the resolved form.
 */
#include "wide_path_win.h"

#include "error_code_win.h"
#include "in_out_error.h"

#include <climits>
#include <windows.h>

namespace kirilon {

namespace {

int LengthOf(std::size_t size)
{
    // The conversion functions take an int: a larger size could turn negative, and -1 would mean
    // text that ends at a zero.
    if (size > static_cast<std::size_t>(INT_MAX))
        throw InOutErrorFromWinError(ERROR_FILENAME_EXCED_RANGE);
    return static_cast<int>(size);
}

bool StartsWith(std::wstring_view text, std::wstring_view start)
{
    return text.substr(0, start.size()) == start;
}

std::wstring FullPathOf(const std::wstring &path)
{
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            throw InOutErrorFromLastError();
        // On success the length leaves out the terminating zero, so it is below the buffer size. A
        // result of 300 for 260 units means too small: the loop grows to 300 and asks again.
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length); // the size it needs, its terminating zero included
    }
}

} // namespace

std::wstring WideFromUtf8(std::string_view text)
{
    // The system call fails on a length of zero, which would be taken for an invalid name below.
    if (text.empty())
        return {};
    const int length = LengthOf(text.size());
    const int needed = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (needed == 0)
        throw InOutErrorFromWinError(ERROR_INVALID_NAME);
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), needed);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length = LengthOf(text.size());
    const int needed = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

std::wstring LongWidePath(const std::string &path)
{
    const std::wstring wide = WideFromUtf8(path);
    if (StartsWith(wide, L"\\\\?\\") || StartsWith(wide, L"\\\\.\\"))
        return wide;
    const std::wstring full = FullPathOf(wide);
    if (StartsWith(full, L"\\\\.\\") || StartsWith(full, L"\\\\?\\"))
        return full;
    // The two leading backslashes give way to the prefix: "\\server\share\a" becomes
    // "\\?\UNC\server\share\a".
    if (StartsWith(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

} // namespace kirilon
