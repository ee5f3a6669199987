// A walked tree may hold what someone else put there: links to files
// elsewhere, folders swapped for links during the run, leftovers of killed
// runs, a depth no path can name. None of it leads the run out of the tree.
#include "cli_test_files.h"
#include "command_run.h"
#include "started_command.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kirilon::test {
namespace {

namespace fs = std::filesystem;

class TreeSafety : public testing::Test {
protected:
    CommandResult Run(const std::vector<std::string> &arguments) const
    {
        return RunConverter(arguments, {.folder = root_.Path()});
    }

    TemporaryFolder root_;
};

TEST_F(TreeSafety, ALinkToAFileOutsideIsNotFollowedUnlessAsked)
{
    fs::create_directories(root_ / "U");
    WriteFile(root_ / "private.txt", SampleReport(500));
    fs::create_symlink(root_ / "private.txt", root_ / "U/x.prn");
    WriteFile(root_ / "U/y.prn", SampleReport(300));

    const CommandResult plain = Run({"-r", "U"});
    EXPECT_EQ(plain.exitStatus, 0) << plain.err;
    EXPECT_EQ(LinesOf(plain.out), (std::vector<std::string> {"U/x.prn: not converted: symbolic link",
                                                              "U/y.prn -> U/y_c.prn",
                                                              "1 converted, 0 failed, 0 skipped, 1 symbolic link not followed"}));
    EXPECT_FALSE(FileExists(root_ / "U/x_c.prn"));

    const CommandResult followed = Run({"-L", "-r", "U"});
    EXPECT_EQ(followed.exitStatus, 0) << followed.err;
    EXPECT_EQ(LinesOf(followed.out).back(), "2 converted, 0 failed, 1 skipped");
    EXPECT_TRUE(ReadFile(root_ / "U/x_c.prn") == ConvertByteByByte(SampleReport(500), true));
}

// With -L a folder reached again through a link is walked once, and a file
// reached by its name and through a link is converted once.
TEST_F(TreeSafety, FollowedLinksTakeEachFolderAndFileOnce)
{
    fs::create_directories(root_ / "T/sub");
    WriteFile(root_ / "T/sub/a.prn", SampleReport(400));
    fs::create_symlink("..", root_ / "T/sub/up");
    fs::create_symlink("sub", root_ / "T/again");
    fs::create_symlink("sub/a.prn", root_ / "T/b.prn");

    const CommandResult result = Run({"--follow", "-r", "T"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(LinesOf(result.out), (std::vector<std::string> {"T/b.prn -> T/b_c.prn", "1 converted, 0 failed, 1 skipped"}));
    EXPECT_FALSE(FileExists(root_ / "T/sub/a_c.prn"));
}

// Deep below a followed link, the walk lets go of the folders far above and
// opens them again on its way back: never from the far side of the link.
TEST_F(TreeSafety, AWalkDeepBelowAFollowedLinkComesBackToItsTree)
{
    std::string deep = root_ / "X";
    for (int level = 0; level < 12; ++level)
        deep += "/s";
    fs::create_directories(deep);
    WriteFile(deep + "/deep.prn", SampleReport(300));
    fs::create_directories(root_ / "T/z");
    WriteFile(root_ / "T/z/z.prn", SampleReport(200));
    fs::create_symlink(root_ / "X", root_ / "T/l");

    const CommandResult result = Run({"-L", "-r", "T"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(LinesOf(result.out).back(), "2 converted, 0 failed, 0 skipped");
    EXPECT_TRUE(FileExists(deep + "/deep_c.prn"));
    EXPECT_TRUE(FileExists(root_ / "T/z/z_c.prn"));
}

// The run converts a large file in T/a, whose old copy makes its temporary
// file show; then T/a and T/b are swapped for links to V. The copy lands in
// the folder the walk holds, T/b is refused, and nothing is written in V.
TEST_F(TreeSafety, AFolderSwappedForALinkDuringTheRunLeadsNowhere)
{
    fs::create_directories(root_ / "T/a");
    fs::create_directories(root_ / "T/b");
    fs::create_directories(root_ / "V");
    const Bytes large = SampleReport(96 << 20);
    WriteFile(root_ / "T/a/big.prn", large);
    WriteFile(root_ / "T/a/big_c.prn", BytesOf("old copy"));
    WriteFile(root_ / "T/b/z.prn", SampleReport(300));
    WriteFile(root_ / "V/big.prn", SampleReport(200));
    WriteFile(root_ / "V/z.prn", SampleReport(100));
    const auto victimBefore = TreeOf(root_ / "V");

    StartedConverter run({"-j1", "-r", root_ / "T"}, root_.Path());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool started = false;
    while (!started && std::chrono::steady_clock::now() < deadline) {
        for (const auto &entry : fs::directory_iterator(root_ / "T/a"))
            started = started || entry.path().filename().string().starts_with(".big_c.prn.kirilon-");
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(started);
    fs::rename(root_ / "T/a", root_ / "T/a.old");
    fs::create_symlink(root_ / "V", root_ / "T/a");
    fs::rename(root_ / "T/b", root_ / "T/b.old");
    fs::create_symlink(root_ / "V", root_ / "T/b");
    const CommandResult result = run.Wait();

    EXPECT_EQ(TreeOf(root_ / "V"), victimBefore);
    EXPECT_TRUE(ReadFile(root_ / "T/a.old/big_c.prn") == ConvertByteByByte(large, true));
    EXPECT_FALSE(FileExists(root_ / "T/b.old/z_c.prn"));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("/T/b: File access denied."), std::string::npos) << result.err;
}

// A file named on the command line is the output of a file its folder gives
// however the two paths spell the folder: the absolute path of the copy and
// a path through a link to its folder.
TEST_F(TreeSafety, ANamedCopyOfAFileOfTheWalkIsSkippedWhateverItsPath)
{
    fs::create_directories(root_ / "d");
    WriteFile(root_ / "d/A.PRN", SampleReport(300));
    WriteFile(root_ / "d/A_c.PRN", SampleReport(200));
    fs::create_directory_symlink("d", root_ / "l");
    for (const std::string &named : {root_ / "d/A_c.PRN", std::string("l/A_c.PRN"), std::string("./d/../d/A_c.PRN")}) {
        const CommandResult result = Run({"-r", named, "d"});
        EXPECT_EQ(LinesOf(result.out).back(), "1 converted, 0 failed, 2 skipped") << named;
        EXPECT_FALSE(FileExists(root_ / "d/A_c_c.PRN")) << named;
    }
}

// A temporary file that a killed run left, and that nobody holds, goes with
// the next run in its folder; one that a run holds locked, and one just
// made (not locked yet), stay.
TEST_F(TreeSafety, LeftoverTemporaryFilesNobodyHoldsAreRemoved)
{
    fs::create_directories(root_ / "F");
    WriteFile(root_ / "F/a.prn", SampleReport(300));
    const std::string stale = root_ / "F/.a_c.prn.kirilon-abcd1234";
    const std::string held = root_ / "F/.b_c.prn.kirilon-efgh5678";
    const std::string fresh = root_ / "F/.c_c.prn.kirilon-ijkl9012";
    const std::string other = root_ / "F/.notes.kirilon-x";
    for (const std::string &path : {stale, held, fresh, other})
        WriteFile(path, SampleReport(100));
    const timespec old[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
    for (const std::string &path : {stale, held, other})
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    const int lock = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    const CommandResult result = Run({"-r", "F"});
    ::close(lock);

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_FALSE(FileExists(stale));
    EXPECT_TRUE(FileExists(held));
    EXPECT_TRUE(FileExists(fresh));
    EXPECT_TRUE(FileExists(other));
}

// Makes `levels` folders named `name` one in the other below `top`, each
// opened from the one above, and returns the deepest one's descriptor.
int MakeDeepTree(const std::string &top, const std::string &name, int levels)
{
    int folder = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < levels && folder >= 0; ++level) {
        ::mkdirat(folder, name.c_str(), 0755);
        const int deeper = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = deeper;
    }
    return folder;
}

void WriteAt(int folder, const std::string &name, const Bytes &content)
{
    const int file = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    ::close(file);
}

// Removes what is below the folder open at `folder` (which it closes), one
// folder at a time by descriptor, as no path reaches that deep.
void RemoveBelow(int folder)
{
    std::vector<std::string> names;
    if (DIR *listing = ::fdopendir(::dup(folder))) {
        while (const dirent *entry = ::readdir(listing)) {
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.emplace_back(entry->d_name);
        }
        ::closedir(listing);
    }
    for (const std::string &name : names) {
        if (::unlinkat(folder, name.c_str(), 0) == 0)
            continue;
        RemoveBelow(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    }
    ::close(folder);
}

// Forty folders of 200 letters: over 8,000 bytes of path, past PATH_MAX.
TEST_F(TreeSafety, ATreeDeeperThanAPathCanBeLongIsWalkedWhole)
{
    const std::string name(200, 'd');
    constexpr int Levels = 40;
    const int deepest = MakeDeepTree(root_.Path(), name, Levels);
    ASSERT_GE(deepest, 0);
    WriteAt(deepest, "deep.prn", SampleReport(300));
    ::close(deepest);
    const int middle = MakeDeepTree(root_.Path(), name, Levels / 2);
    WriteAt(middle, "middle.prn", SampleReport(200));
    ::close(middle);

    const CommandResult result = Run({"-r", "."});
    EXPECT_EQ(result.exitStatus, 0) << result.err.substr(0, 300);
    EXPECT_EQ(LinesOf(result.out).back(), "2 converted, 0 failed, 0 skipped");

    const int again = MakeDeepTree(root_.Path(), name, Levels);
    struct stat status {};
    EXPECT_EQ(::fstatat(again, "deep_c.prn", &status, 0), 0);
    ::close(again);
    RemoveBelow(::open(root_.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// "I/O error N." was all a failure without a text of its own said.
TEST_F(TreeSafety, FailuresWithoutATextOfTheirOwnAreInTheSystemsWords)
{
    WriteFile(root_ / "a.prn", SampleReport(100));
    const std::string convert = KIRILON_CONVERT_PATH;
    const CommandResult folderIn = RunProgram("/bin/sh", {"-c", convert + " - < /"});
    EXPECT_EQ(folderIn.err, "standard input: Is a directory.\n");
    const CommandResult closedOut = RunProgram("/bin/sh", {"-c", convert + " - < a.prn >&-"}, {.folder = root_.Path()});
    EXPECT_EQ(closedOut.err, "standard output: Bad file descriptor.\n");
}

} // namespace
} // namespace kirilon::test
