/*
 * Tests the process's current directory through ChangeDirectory, CurrentDirectory and
 * CurrentDirectoryPathAsEntered: after a change, after an attempt to remove the folder, and after
 * a failed change. That directory is one state shared by the whole process, so the fixture saves
 * it before each test and puts it back afterwards. The removal test has two forms, since Windows
 * refuses the removal and the other systems allow it.
 */
#include "test_files.h"
#include "io/directory.h"
#include "io/in_out_error.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kirilon {
namespace {

class DirectoryTest : public testing::Test {
protected:
    void SetUp() override { before_ = CurrentDirectory(); }
    // Runs before folder_ is destroyed, so the process has left the temporary folder by the time
    // it is deleted; Windows would refuse to delete it otherwise.
    void TearDown() override { ChangeDirectory(before_); }

    test::TemporaryFolder folder_;
    std::string before_;
};

TEST_F(DirectoryTest, ChangesTheProcesssCurrentDirectory)
{
    ChangeDirectory(folder_.Path());
    // The expected path is the canonical one, because the temporary folder's own path may pass
    // through a symbolic link.
    EXPECT_EQ(CurrentDirectory(), std::filesystem::canonical(folder_.Path()).string());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder_.Path()));
}

#ifdef _WIN32
// Windows keeps the current folder open, without leave to delete it.
TEST_F(DirectoryTest, TheCurrentDirectoryCannotBeRemovedAndKeepsItsPath)
{
    const std::string subfolder = folder_ / "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0"; // Папка
    std::filesystem::create_directories(test::NativePath(subfolder + "/deeper"));
    ChangeDirectory(subfolder + "/deeper");
    const std::string entered = CurrentDirectory();
    EXPECT_EQ(std::filesystem::path(std::u8string(entered.begin(), entered.end())),
              std::filesystem::canonical(test::NativePath(subfolder + "/deeper")));
    EXPECT_EQ(CurrentDirectoryPathAsEntered(), entered);

    std::error_code removal;
    std::filesystem::remove(test::NativePath(subfolder + "/deeper"), removal);
    EXPECT_TRUE(removal) << "the current folder was removed";
    EXPECT_EQ(CurrentDirectory(), entered);
    EXPECT_EQ(CurrentDirectoryPathAsEntered(), entered);
}
#else
TEST_F(DirectoryTest, KnowsTheCurrentDirectorysPathAfterItWasRemoved)
{
    const std::string dosName = "\x8E\x92\x97\x85\x92"; // ОТЧЕТ in code page 866
    std::filesystem::create_directories(folder_ / (dosName + "/deeper"));
    ChangeDirectory(folder_ / (dosName + "/deeper"));
    const std::string entered = CurrentDirectory();
    EXPECT_EQ(CurrentDirectoryPathAsEntered(), entered);

    // The folder goes while the process is still in it. Its path can then no longer be looked up,
    // so CurrentDirectory throws, while the path as entered must still come back byte for byte.
    std::filesystem::remove_all(folder_ / dosName);
    EXPECT_THROW(CurrentDirectory(), EInOutError);
    EXPECT_EQ(CurrentDirectoryPathAsEntered(), entered);
}
#endif

struct BadFolderCase {
    const char *name;
    const char *relativePath;
    int code;
    const char *message;
};

class DirectoryFailure : public DirectoryTest, public testing::WithParamInterface<BadFolderCase> {};

TEST_P(DirectoryFailure, RaisesTheFileErrorAndStaysWhereItWas)
{
    test::WriteFile(folder_ / "plain.txt", test::BytesOf("x"));
    ChangeDirectory(folder_.Path());
    const std::string where = CurrentDirectory();
    try {
        ChangeDirectory(folder_ / GetParam().relativePath);
        FAIL() << "no failure";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.Code(), GetParam().code);
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    EXPECT_EQ(CurrentDirectory(), where);
}

// A missing last part gives 2 but a missing parent gives 3: "gone" against "gone/deeper". A file
// in the folder's place gives 3 as well.
INSTANTIATE_TEST_SUITE_P(Cases, DirectoryFailure,
                         testing::Values(BadFolderCase{"MissingFolder", "gone", 2, "File not found"},
                                         BadFolderCase{"MissingParent", "gone/deeper", 3, "Invalid filename"},
                                         BadFolderCase{"AFileIsNoFolder", "plain.txt", 3, "Invalid filename"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace kirilon
