#include "test_files.h"

#include "win_wide_path.h"

#include <random>
#include <stdexcept>
#include <windows.h>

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

// Every handle of the process counts, not only files; the tests compare the
// counts around a run, where nothing else opens or closes one.
int OpenFileCount()
{
    DWORD count = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &count);
    return static_cast<int>(count);
}

bool CanCountOpenFiles() { return OpenFileCount() > 0; }

std::filesystem::path NativePath(const std::string &path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

} // namespace kirilon::test
