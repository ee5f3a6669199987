#include "directory.h"

#include "win_error_code.h"
#include "win_wide_path.h"

#include <windows.h>

namespace kirilon {

// The current folder keeps the plain form: Windows refuses a current folder
// of more than 258 characters, with or without the "\\?\" prefix.
void ChangeDirectory(const std::string &path)
{
    if (!::SetCurrentDirectoryW(WideFromUtf8(path).c_str()))
        throw InOutErrorFromLastError();
}

std::string CurrentDirectory()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0)
            throw InOutErrorFromLastError();
        if (length < buffer.size()) {
            buffer.resize(length);
            return Utf8FromWide(buffer);
        }
        buffer.resize(length); // the size it needs, its terminating zero included
    }
}

} // namespace kirilon
