#include "test_files.h"

#include "io/wide_path_win.h"

#include <random>
#include <stdexcept>
#include <string_view>
#include <windows.h>
#include <winternl.h>

namespace kirilon::test {

TemporaryFolder::TemporaryFolder()
{
    std::wstring temporary(MAX_PATH + 1, L'\0');
    temporary.resize(::GetTempPathW(static_cast<DWORD>(temporary.size()), temporary.data()));
    if (temporary.empty())
        throw std::runtime_error("no temporary folder");
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring candidate = temporary + L"kirilon-test-" + std::to_wstring(random());
        if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = Utf8FromWide(candidate);
            return;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    throw std::runtime_error("cannot create a temporary folder");
}

namespace {

// Whether `handle` is one of this process's handles and an open file (not a
// key, an event, a section: wine opens some of those on first use and keeps them).
bool IsFile(HANDLE handle)
{
    DWORD flags = 0;
    if (!::GetHandleInformation(handle, &flags))
        return false;
    alignas(8) unsigned char buffer[512];
    ULONG length = 0;
    if (::NtQueryObject(handle, ObjectTypeInformation, buffer, sizeof buffer, &length) != 0)
        return false;
    const auto &type = reinterpret_cast<const PUBLIC_OBJECT_TYPE_INFORMATION *>(buffer)->TypeName;
    return std::wstring_view(type.Buffer, type.Length / sizeof(wchar_t)) == L"File";
}

// Handle values are multiples of 4 handed out from the lowest free one, so a
// test process's files all lie far below this.
constexpr ULONG_PTR HandlesLookedAt = 0x1000;

} // namespace

// The file handles of the process, found by asking each handle value in turn.
// GetProcessHandleCount counts every kind and wine answers it with 0; wine's
// server fails on the system's handle table (SystemExtendedHandleInformation).
int OpenFileCount()
{
    int count = 0;
    for (ULONG_PTR value = 4; value < HandlesLookedAt; value += 4)
        count += IsFile(reinterpret_cast<HANDLE>(value));
    return count;
}

std::filesystem::path NativePath(const std::string &path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

} // namespace kirilon::test
