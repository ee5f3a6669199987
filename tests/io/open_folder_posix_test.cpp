// A folder held open: every name is looked up in it, a link is never taken
// for a folder or a file unless asked, and the way back up checks that the
// folder above is still the one the walk came down from.
#include "test_files.h"
#include "io/in_out_error.h"
#include "io/open_folder.h"
#include "io/platform_file.h"
#include "io/temporary_output.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kirilon {
namespace {

namespace fs = std::filesystem;

// Builds a fresh tree for each test: T is the folder held open, V lies beside it, and T holds one
// link to V and one to a file in V. Whether a link was followed shows in the identity or the size
// that comes back.
class HeldFolder : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root_ / "T/sub");
        fs::create_directories(root_ / "V");
        test::WriteFile(root_ / "T/a.prn", test::BytesOf("in the tree"));
        test::WriteFile(root_ / "V/secret.prn", test::BytesOf("elsewhere"));
        fs::create_directory_symlink(root_ / "V", root_ / "T/link");
        fs::create_symlink(root_ / "V/secret.prn", root_ / "T/secret.prn");
    }

    test::TemporaryFolder root_;
};

TEST_F(HeldFolder, ALinkIsNoSubfolderUnlessFollowed)
{
    const OpenFolder tree = OpenFolder::Open(root_ / "T");
    // EXPECT_THROW would check the type alone; the catch also checks that the refusal is
    // AccessDenied.
    try {
        tree.Subfolder("link", false);
        ADD_FAILURE() << "a link was opened as a folder";
    } catch (const EInOutError &failure) {
        EXPECT_TRUE(failure.Is(InOutCode::AccessDenied)) << failure.what();
    }
    // Compared by identity, not by path: both sides must be the same folder on disk, though one
    // was reached through T.
    EXPECT_EQ(tree.Subfolder("link", true).Identity(), OpenFolder::Open(root_ / "V").Identity());
    EXPECT_EQ(tree.Subfolder("sub", false).Path(), root_ / "T/sub");
}

TEST_F(HeldFolder, ALinkIsNoSourceUnlessFollowed)
{
    const OpenFolder tree = OpenFolder::Open(root_ / "T");
    // A FileAt made from a folder and a name alone does not follow links; followLink has to be
    // set, and then the size is that of "elsewhere", 9 bytes.
    EXPECT_THROW(PlatformFile::OpenSource(FileAt(tree, "secret.prn")), EInOutError);
    FileAt followed(tree, "secret.prn");
    followed.followLink = true;
    std::int64_t size = 0;
    PlatformFile::OpenSource(followed, &size);
    EXPECT_EQ(size, 9);
}

// The folder held is the one opened, whatever its path leads to since.
TEST_F(HeldFolder, NamesAreLookedUpInTheFolderHeldNotByItsPath)
{
    const OpenFolder tree = OpenFolder::Open(root_ / "T");
    fs::rename(root_ / "T", root_ / "T.old");
    // The path T now leads to V, which has no a.prn, so only a lookup in the held folder finds the
    // 11 bytes of "in the tree".
    fs::create_directory_symlink(root_ / "V", root_ / "T");
    std::int64_t size = 0;
    PlatformFile::OpenSource(FileAt(tree, "a.prn"), &size);
    EXPECT_EQ(size, 11);
    {
        TemporaryOutput output(FileAt(tree, "a_c.prn"));
        PlatformFile file = output.TakeFile();
        file.Close();
        output.Commit();
    }
    EXPECT_TRUE(fs::exists(root_ / "T.old/a_c.prn"));
    EXPECT_FALSE(fs::exists(root_ / "V/a_c.prn"));
}

TEST_F(HeldFolder, TheWayBackUpFailsWhenTheFolderAboveHasChanged)
{
    const OpenFolder tree = OpenFolder::Open(root_ / "T");
    const OpenFolder sub = tree.Subfolder("sub", false);
    EXPECT_EQ(sub.Parent(tree.Identity()).Identity(), tree.Identity());
    fs::create_directories(root_ / "W");
    // T itself stays where it was with the same identity, but the folder above sub is now W, so
    // Parent() reaches another folder than the one it is told to expect.
    fs::rename(root_ / "T/sub", root_ / "W/sub");
    try {
        sub.Parent(tree.Identity());
        ADD_FAILURE() << "the parent of a moved folder was taken for the old one";
    } catch (const EInOutError &failure) {
        EXPECT_TRUE(failure.Is(InOutCode::PathNotFound)) << failure.what();
    }
}

TEST(TemporaryName, IsTheFormTheRunsGive)
{
    EXPECT_TRUE(TemporaryOutput::IsTemporaryName(
        std::string(fs::path(TemporaryOutput::TemporaryNameFor("dir/A_c.PRN", 3)).filename())));
    for (const char *name : {".A_c.PRN.kirilon-abcd1234", ".x.kirilon-00000000"})
        EXPECT_TRUE(TemporaryOutput::IsTemporaryName(name)) << name;
    // Each name breaks one part of the form: no leading dot, seven characters after the dash,
    // capitals there, nine characters, nothing before ".kirilon-", no suffix at all.
    for (const char *name : {"A_c.PRN.kirilon-abcd1234", ".A_c.PRN.kirilon-abcd123", ".A_c.PRN.kirilon-ABCD1234",
                             ".A_c.PRN.kirilon-abcd12345", ".kirilon-abcd1234", ".A_c.PRN"})
        EXPECT_FALSE(TemporaryOutput::IsTemporaryName(name)) << name;
}

} // namespace
} // namespace kirilon
