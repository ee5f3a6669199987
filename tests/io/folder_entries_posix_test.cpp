/*
 * Checks reading a folder that holds names that are not valid UTF-8, pipes, sockets and symbolic
 * links, and one that may not be read at all. The first test builds an entry of each sort and
 * compares the whole listing with a map, so the order of reading does not matter. The second reads
 * in a forked child, which tells the outcome by its exit status.
 */
#include "seen_entries.h"
#include "test_files.h"
#include "io/folder_entries.h"
#include "io/in_out_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kirilon {
namespace {

namespace fs = std::filesystem;

using test::EntriesOf;
using test::Seen;

void MakeSocket(const std::string &path)
{
    const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zero-filled, so that the path copied below ends in a null: copy adds none, and it takes at
    // most one byte less than sun_path holds.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(handle, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(handle);
}

TEST(FolderEntries, GivesRawNamesAndWhatEachEntryLeadsTo)
{
    test::TemporaryFolder folder;
    const std::string dosName = "\x8E\x92\x97\x85\x92.PRN"; // ОТЧЕТ.PRN in code page 866
    test::WriteFile(folder / dosName, test::BytesOf("x"));
    test::WriteFile(folder / ".hidden.prn", test::BytesOf("x"));
    fs::create_directory(folder / "\x8F\x80\x8F\x8A\x80"); // ПАПКА
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    MakeSocket(folder / "socket");
    fs::create_symlink(dosName, folder / "to-file.prn");
    fs::create_symlink("\x8F\x80\x8F\x8A\x80", folder / "to-folder");
    fs::create_symlink("pipe", folder / "to-pipe.prn");
    fs::create_symlink("/dev/zero", folder / "to-device.prn");
    fs::create_symlink("gone", folder / "dangling.prn");
    fs::create_symlink("loop", folder / "loop");

    // The kind, then whether the entry is a link, then whether it is hidden by a leading dot. A
    // link has its target's kind, so to-folder is a Folder with the link flag set; one that leads
    // nowhere, as dangling.prn or loop, is Other.
    const std::map<std::string, Seen> expected = {
        {dosName, {EntryKind::File, false, false}},
        {".hidden.prn", {EntryKind::File, false, true}},
        {"\x8F\x80\x8F\x8A\x80", {EntryKind::Folder, false, false}},
        {"pipe", {EntryKind::Other, false, false}},
        {"socket", {EntryKind::Other, false, false}},
        {"to-file.prn", {EntryKind::File, true, false}},
        {"to-folder", {EntryKind::Folder, true, false}},
        {"to-pipe.prn", {EntryKind::Other, true, false}},
        {"to-device.prn", {EntryKind::Other, true, false}},
        {"dangling.prn", {EntryKind::Other, true, false}},
        {"loop", {EntryKind::Other, true, false}},
    };
    EXPECT_EQ(EntriesOf(folder.Path()), expected);
}

// Root reads every folder, so the refusal is checked as an ordinary user.
TEST(FolderEntries, AFolderWithoutReadPermissionIsAccessDenied)
{
    test::TemporaryFolder folder;
    // Others may pass through the outer folder, so that the child's user reaches "closed" and is
    // refused there, not at its parent.
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::others_exec);
    fs::create_directory(folder / "closed");
    fs::permissions(folder / "closed", fs::perms::none);
    // Dropping root cannot be undone, so only a child does it. It leaves by _exit, which skips
    // destructors; its copy of folder would otherwise delete the parent's files.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user is no longer root, setgid would be refused.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        try {
            ReadFolder(folder / "closed");
        } catch (const EInOutError &error) {
            ::_exit(error.Code() == 5 && std::string(error.what()) == "File access denied" ? 0 : 3);
        }
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not drop root, 3: another failure, 4: read";
}

} // namespace
} // namespace kirilon
