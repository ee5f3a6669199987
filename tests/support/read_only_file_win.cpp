/*
 * The Windows side of the same classes, where a file is guarded by its read-only attribute alone.
 * The constructor sets the attribute and notes success in how_, and the destructor clears it only
 * in that case. SmallTmpfs never mounts anything here, so tests that need a full disk find
 * Mounted() false and a reason to skip.
 */
#include "read_only_file.h"

#include "io/wide_path_win.h"

#include <windows.h>

namespace kirilon::test {

namespace {

bool ChangeReadOnlyAttribute(const std::string &path, bool readOnly)
{
    // Both calls below need the wide form of the path, so it is made once.
    const std::wstring widePath = LongWidePath(path);
    const DWORD attributes = ::GetFileAttributesW(widePath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    // Changes the one bit and passes the others back, since SetFileAttributesW replaces the whole
    // set; hidden, for instance, stays as it was.
    const DWORD changed = readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY;
    return ::SetFileAttributesW(widePath.c_str(), changed) != 0;
}

} // namespace

ReadOnlyFile::ReadOnlyFile(const std::string &path) : path_(path)
{
    if (ChangeReadOnlyAttribute(path_, true))
        how_ = How::Attribute;
    else
        whyNot_ = "cannot set the read-only attribute (error " + std::to_string(::GetLastError()) + ")";
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (how_ == How::Attribute)
        ChangeReadOnlyAttribute(path_, false);
}

bool CanOpenForWriting(const std::string &path)
{
    // OPEN_EXISTING never creates or empties a file, so the probe changes nothing. All sharing
    // modes are allowed, so that this open does not itself clash with handles the test holds.
    const HANDLE handle = ::CreateFileW(LongWidePath(path).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(handle);
    return true;
}

// A disk small enough to fill would have to be made outside the test.
SmallTmpfs::SmallTmpfs(const std::string &path, long, long) : path_(path)
{
    whyNot_ = "Windows has no small disk to fill here";
}

// Nothing was created, so there is nothing to undo.
SmallTmpfs::~SmallTmpfs() = default;

} // namespace kirilon::test
