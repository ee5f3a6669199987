#pragma once

#include <string>
#include <string_view>

namespace kirilon {

// Paths are UTF-8 in the library and UTF-16 in the Windows API.
// Bytes that are not UTF-8 can name no Windows file: "Invalid filename" (3).
std::wstring WideFromUtf8(std::string_view text);
// Unpaired surrogates, which NTFS allows in names, become U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

// The full form of `path` with the "\\?\" prefix (or "\\?\UNC\" for a share),
// which lifts the 260-character limit off the file functions; "/" becomes
// "\", and "." and ".." are resolved first, since the prefix turns that off.
// A device path ("\\.\", "NUL") and a path that has the prefix are kept.
std::wstring LongWidePath(const std::string &path);

} // namespace kirilon
