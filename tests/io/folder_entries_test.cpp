/*
 * Checks ReadFolder on an empty folder and on paths that cannot be listed, where it must throw
 * EInOutError with the code and text of the table's row. Each row gets a fresh temporary folder,
 * so its path is relative to that.
 */
#include "test_files.h"
#include "io/folder_entries.h"
#include "io/in_out_error.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kirilon {
namespace {

// A POSIX directory still lists "." and ".." when empty, so this also shows that neither is
// returned.
TEST(FolderEntries, AnEmptyFolderHasNoEntries)
{
    test::TemporaryFolder folder;
    EXPECT_TRUE(ReadFolder(folder.Path()).empty());
}

struct UnreadableCase {
    const char *name;
    const char *relativePath;
    int code;
    const char *message;
};

class FolderEntriesFailure : public testing::TestWithParam<UnreadableCase> {};

TEST_P(FolderEntriesFailure, RaisesTheMappedFileError)
{
    test::TemporaryFolder folder;
    test::WriteFile(folder / "plain.txt", test::BytesOf("x"));
#ifndef _WIN32
    // Opening a pipe for reading normally waits for a writer, and none ever comes here; a blocking
    // open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
#endif
    try {
        ReadFolder(folder / GetParam().relativePath);
        FAIL() << "no failure";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.Code(), GetParam().code);
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

// Only a missing last part gives 2; a missing parent, or something that is no folder, gives 3.
INSTANTIATE_TEST_SUITE_P(Cases, FolderEntriesFailure,
                         testing::Values(UnreadableCase{"Missing", "gone", 2, "File not found"},
                                         UnreadableCase{"MissingParent", "gone/deeper", 3, "Invalid filename"},
                                         UnreadableCase{"AFile", "plain.txt", 3, "Invalid filename"},
#ifdef _WIN32
                                         UnreadableCase{"AWildcardIsNoFolder", "*", 3, "Invalid filename"}
#else
                                         UnreadableCase{"AFifoDoesNotBlock", "pipe", 3, "Invalid filename"}
#endif
                                         ),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace kirilon
