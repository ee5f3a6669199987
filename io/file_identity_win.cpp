/*
 * Identifies a file by its volume serial number and file index, read through a handle that is
 * opened for this and closed again before the result is judged.
 */
#include "file_identity.h"

#include "wide_path_win.h"

#include <windows.h>

namespace kirilon {

std::optional<FileIdentity> IdentityOf(const std::string &path) noexcept
{
    // The function is noexcept, so an exception from building the wide path must end here as
    // "nothing". Backup semantics let CreateFileW open folders too.
    try {
        // Only the attributes are asked for, so that any file can be looked at.
        const HANDLE file = ::CreateFileW(LongWidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return std::nullopt;
        BY_HANDLE_FILE_INFORMATION information {};
        const bool known = ::GetFileInformationByHandle(file, &information);
        ::CloseHandle(file);
        if (!known)
            return std::nullopt;
        // The index comes in two 32-bit halves: high 1 and low 2 make 0x100000002.
        return FileIdentity {information.dwVolumeSerialNumber,
                             (std::uint64_t {information.nFileIndexHigh} << 32) | information.nFileIndexLow};
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace kirilon
