/*
 * Checks what a folder listing reports on Windows: an entry's name, its kind, whether it is a link
 * and whether it is hidden. Each test fills a temporary folder of its own through Win32 calls and
 * compares the whole map from EntriesOf with an expected one, so an extra or missing entry fails
 * it as surely as a wrong flag. Paths are held as UTF-8 and turned wide just for the system calls.
 */
#include "seen_entries.h"
#include "test_files.h"
#include "io/folder_entries.h"
#include "io/in_out_error.h"
#include "io/wide_path_win.h"

#include <gtest/gtest.h>

#include <map>
#include <windows.h>

namespace kirilon {
namespace {

using test::EntriesOf;
using test::Seen;

// SetFileAttributesW replaces the whole set, so the present attributes are read first and the new
// bit is ORed in.
void AddAttributes(const std::string &path, DWORD added)
{
    const std::wstring widePath = WideFromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(widePath.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(::SetFileAttributesW(widePath.c_str(), attributes | added));
}

// CreateDirectoryW makes the last folder of the path alone and fails if it exists, so parents must
// be made first.
void MakeFolder(const std::string &path)
{
    ASSERT_TRUE(::CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr)) << "error " << ::GetLastError();
}

const std::string Report = "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.PRN"; // Отчёт.PRN
const std::string Folder = "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0";     // Папка

TEST(WinFolderEntries, GivesNamesAsUtf8AndHidesWhatTheAttributesHide)
{
    test::TemporaryFolder folder;
    test::WriteFile(folder / Report, test::BytesOf("x"));
    test::WriteFile(folder / ".profile", test::BytesOf("x"));
    test::WriteFile(folder / "hidden.prn", test::BytesOf("x"));
    test::WriteFile(folder / "system.prn", test::BytesOf("x"));
    MakeFolder(folder / Folder);
    MakeFolder(folder / "hidden.d");
    AddAttributes(folder / "hidden.prn", FILE_ATTRIBUTE_HIDDEN);
    AddAttributes(folder / "system.prn", FILE_ATTRIBUTE_SYSTEM);
    AddAttributes(folder / "hidden.d", FILE_ATTRIBUTE_HIDDEN);

    // The two flags are link, then hidden. The system attribute by itself is enough to count as
    // hidden.
    const std::map<std::string, Seen> expected = {
        {Report, {EntryKind::File, false, false}},
        // A leading dot hides nothing on Windows.
        {".profile", {EntryKind::File, false, false}},
        {"hidden.prn", {EntryKind::File, false, true}},
        {"system.prn", {EntryKind::File, false, true}},
        {Folder, {EntryKind::Folder, false, false}},
        {"hidden.d", {EntryKind::Folder, false, true}},
    };
    EXPECT_EQ(EntriesOf(folder.Path()), expected);
}

TEST(WinFolderEntries, ReadsAFolderGivenWithATrailingSeparatorOrAsALongPath)
{
    test::TemporaryFolder folder;
    test::WriteFile(folder / "a.prn", test::BytesOf("x"));
    const std::map<std::string, Seen> expected = {{"a.prn", {EntryKind::File, false, false}}};
    EXPECT_EQ(EntriesOf(folder.Path() + "\\"), expected);
    EXPECT_EQ(EntriesOf(Utf8FromWide(LongWidePath(folder.Path()))), expected);
}

TEST(WinFolderEntries, ResolvesSymbolicLinks)
{
    test::TemporaryFolder folder;
    test::WriteFile(folder / "report.prn", test::BytesOf("x"));
    MakeFolder(folder / "reports");
    // The target is stored as given, so a relative one is resolved from the link's own folder, not
    // from the current one.
    const auto link = [&](const std::string &name, const std::string &target, DWORD flags) {
        return ::CreateSymbolicLinkW(WideFromUtf8(folder / name).c_str(), WideFromUtf8(target).c_str(),
                                     flags | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
    };
    // Wine reports success and makes nothing.
    if (!link("to-file.prn", "report.prn", 0) || !test::FileExists(folder / "to-file.prn"))
        GTEST_SKIP() << "cannot make a symbolic link here (error " << ::GetLastError() << ")";
    // Windows fixes at creation whether a link stands for a file or a folder, hence the flag.
    ASSERT_TRUE(link("to-folder", "reports", SYMBOLIC_LINK_FLAG_DIRECTORY));
    // No gone.prn is ever made, so the link has no target to take a kind from and is expected as
    // Other.
    ASSERT_TRUE(link("dangling.prn", "gone.prn", 0));

    const std::map<std::string, Seen> expected = {
        {"report.prn", {EntryKind::File, false, false}},
        {"reports", {EntryKind::Folder, false, false}},
        {"to-file.prn", {EntryKind::File, true, false}},
        {"to-folder", {EntryKind::Folder, true, false}},
        {"dangling.prn", {EntryKind::Other, true, false}},
    };
    EXPECT_EQ(EntriesOf(folder.Path()), expected);
}

} // namespace
} // namespace kirilon
