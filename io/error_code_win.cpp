/*
 * Turns Windows error numbers into EInOutError codes and texts. The conversion functions all pass
 * through ErrorFor, which asks MappedCode for a code of the program's own and otherwise keeps the
 * number. The isWrite flag matters only for a full disk or quota: error 112 becomes DiskFull for a
 * write but stays 112 for other operations. SystemErrorText stands apart and fetches the system's
 * wording for a number.
 */
#include "error_code_win.h"
#include "wide_path_win.h"

#include <optional>
#include <string>
#include <windows.h>

namespace kirilon {

namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers do not have.
constexpr unsigned long DiskQuotaExceeded = 1295;

// The code a Windows error stands for, or nothing for one passed on as it is.
std::optional<InOutCode> MappedCode(unsigned long error, bool isWrite)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return InOutCode::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE: return InOutCode::PathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES: return InOutCode::TooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return InOutCode::AccessDenied;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case DiskQuotaExceeded:
        if (isWrite)
            return InOutCode::DiskFull;
        return std::nullopt;
    default: return std::nullopt;
    }
}

EInOutError ErrorFor(unsigned long error, bool isWrite)
{
    if (const auto code = MappedCode(error, isWrite))
        return EInOutError(*code);
    // An unmapped number keeps its value and gets a neutral text: 32 gives code 32 and "I/O error
    // 32".
    const int code = static_cast<int>(error);
    return EInOutError(code, "I/O error " + std::to_string(code));
}

} // namespace

std::string SystemErrorText(int code)
{
    wchar_t *text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence
    // the cast of a pointer to a pointer. IGNORE_INSERTS leaves placeholders such as %1 alone, as
    // no arguments are passed for them.
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t *>(&text), 0,
                                          nullptr);
    // On failure `text` is still null and `length` 0, which gives an empty string and so the
    // numbered fallback below. The copy must be made before LocalFree releases the buffer.
    std::wstring words(text ? text : L"", length);
    if (text)
        ::LocalFree(text);
    // The system's sentence ends in a full stop and a line break; the line adds its own.
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.' || words.back() == L' '))
        words.pop_back();
    if (words.empty())
        return "I/O error " + std::to_string(code);
    return Utf8FromWide(words);
}

int InOutCodeFromWinError(unsigned long error)
{
    return ErrorFor(error, false).Code();
}

int InOutCodeFromWriteWinError(unsigned long error)
{
    return ErrorFor(error, true).Code();
}

EInOutError InOutErrorFromWinError(unsigned long error) { return ErrorFor(error, false); }

EInOutError InOutErrorFromWriteWinError(unsigned long error) { return ErrorFor(error, true); }

// Call this straight after the failed operation, since another Windows call in between may replace
// the thread's last error.
EInOutError InOutErrorFromLastError() { return ErrorFor(::GetLastError(), false); }

EInOutError InOutErrorFromLastWriteError() { return ErrorFor(::GetLastError(), true); }

} // namespace kirilon
