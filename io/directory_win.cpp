#include "directory.h"

#include "error_code_win.h"
#include "in_out_error.h"
#include "wide_path_win.h"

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

// Windows keeps the current folder open without leave to delete it, so its
// path stays good; only a failing GetCurrentDirectoryW leaves the system
// drive's root.
std::string CurrentDirectoryPathAsEntered()
{
    try {
        return CurrentDirectory();
    } catch (const EInOutError &) {
    }
    wchar_t windows[MAX_PATH] {};
    if (::GetSystemWindowsDirectoryW(windows, MAX_PATH) >= 3 && windows[1] == L':')
        return Utf8FromWide(std::wstring_view(windows, 3));
    return "C:\\";
}

bool IsRemovableDrive(const std::string &root) noexcept
{
    try {
        return ::GetDriveTypeW(WideFromUtf8(root).c_str()) == DRIVE_REMOVABLE;
    } catch (...) {
        return false;
    }
}

} // namespace kirilon
