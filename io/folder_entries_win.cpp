#include "folder_entries.h"

#include "error_code_win.h"
#include "wide_path_win.h"

#include <memory>
#include <windows.h>

namespace kirilon {

namespace {

struct FindCloser {
    void operator()(HANDLE search) const noexcept { ::FindClose(search); }
};
using Search = std::unique_ptr<void, FindCloser>;

EntryKind KindOfAttributes(DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return EntryKind::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return EntryKind::Other;
    return EntryKind::File;
}

// What a link leads to, through the file system's own resolution; a link
// that leads nowhere (or to a device) is Other.
EntryKind KindOfTarget(const std::wstring &path)
{
    const HANDLE target = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE)
        return EntryKind::Other;
    BY_HANDLE_FILE_INFORMATION information {};
    EntryKind kind = EntryKind::Other;
    if (::GetFileInformationByHandle(target, &information)) {
        if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            kind = EntryKind::Folder;
        else if (::GetFileType(target) == FILE_TYPE_DISK)
            kind = EntryKind::File;
    }
    ::CloseHandle(target);
    return kind;
}

// Symbolic links and junctions name another file; other reparse points
// (cloud placeholders, deduplicated files) are the file itself.
bool IsLink(const WIN32_FIND_DATAW &found)
{
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(found.dwReserved0);
}

FolderEntry EntryFrom(const std::wstring &folder, const WIN32_FIND_DATAW &found)
{
    FolderEntry entry;
    entry.name = Utf8FromWide(found.cFileName);
    entry.isHidden = (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    entry.isLink = IsLink(found);
    entry.kind = entry.isLink ? KindOfTarget(folder + found.cFileName) : KindOfAttributes(found.dwFileAttributes);
    return entry;
}

bool IsDotOrDotDot(const wchar_t *name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// A missing folder, or a file in its place, fails as it does elsewhere (2, 3)
// rather than with the search's own view of it.
void CheckIsFolder(const std::wstring &folder)
{
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throw InOutErrorFromLastError();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw InOutErrorFromWinError(ERROR_DIRECTORY);
}

// The search over the entries of `folder`, its first entry in `found`; no
// search at all for a drive's empty root, the only folder without ".".
struct FolderSearch {
    std::wstring prefix; // the folder's path with its closing separator
    Search search;
    WIN32_FIND_DATAW found {};
};

FolderSearch StartSearch(const std::string &folder)
{
    FolderSearch started;
    const std::wstring widePath = LongWidePath(folder);
    started.prefix = widePath;
    if (started.prefix.back() != L'\\')
        started.prefix += L'\\';
    const std::wstring pattern = started.prefix + L'*';
    // Large fetches ask the file system for many entries per call; the basic
    // level leaves out the short 8.3 names nobody reads.
    const HANDLE first = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &started.found,
                                            FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (first == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        CheckIsFolder(widePath);
        if (error != ERROR_FILE_NOT_FOUND)
            throw InOutErrorFromWinError(error);
        return started;
    }
    started.search.reset(first);
    return started;
}

} // namespace

void CheckFolderCanBeRead(const std::string &folder)
{
    StartSearch(folder);
}

std::vector<FolderEntry> ReadFolder(const std::string &folder)
{
    FolderSearch started = StartSearch(folder);
    std::vector<FolderEntry> entries;
    if (!started.search)
        return entries;
    do {
        if (!IsDotOrDotDot(started.found.cFileName))
            entries.push_back(EntryFrom(started.prefix, started.found));
    } while (::FindNextFileW(started.search.get(), &started.found));
    if (::GetLastError() != ERROR_NO_MORE_FILES)
        throw InOutErrorFromLastError();
    return entries;
}

} // namespace kirilon
