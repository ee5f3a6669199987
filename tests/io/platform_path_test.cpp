/*
 * Checks how a path is cut into a folder part and a file name, and which folder to open for it.
 * One table drives a single test that calls SplitPath and FolderOf on the same path; the rows
 * after the common ones depend on the platform's separators.
 */
#include "io/platform_path.h"

#include <gtest/gtest.h>

#include <string>

namespace kirilon {
namespace {

// In each row folder and fileName joined give the path back unchanged, doubled separators
// included. folderToOpen differs from folder only where that is empty: "A.PRN" gives "" but opens
// ".".
struct SplitCase {
    const char *name;
    const char *path;
    const char *folder;
    const char *fileName;
    const char *folderToOpen;
};

class SplitPathCase : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathCase, CutsAfterTheLastSeparator)
{
    const PathParts parts = SplitPath(GetParam().path);
    EXPECT_EQ(parts.folder, GetParam().folder);
    EXPECT_EQ(parts.name, GetParam().fileName);
    EXPECT_EQ(FolderOf(GetParam().path), GetParam().folderToOpen);
}

// "C:A.PRN" is cut after the colon on Windows, into "C:" and "A.PRN"; elsewhere it is one whole
// file name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitPathCase,
    testing::Values(SplitCase{"BareName", "A.PRN", "", "A.PRN", "."},
                    SplitCase{"Empty", "", "", "", "."},
                    SplitCase{"Folder", "dir/A.PRN", "dir/", "A.PRN", "dir/"},
                    SplitCase{"Root", "/A.PRN", "/", "A.PRN", "/"},
                    SplitCase{"RootAlone", "/", "/", "", "/"},
                    SplitCase{"TrailingSeparator", "dir/", "dir/", "", "dir/"},
                    SplitCase{"DoubledSeparator", "dir//A.PRN", "dir//", "A.PRN", "dir//"},
                    SplitCase{"DotFolder", "./A.PRN", "./", "A.PRN", "./"},
#ifdef _WIN32
                    SplitCase{"Backslash", "C:\\DATA\\A.PRN", "C:\\DATA\\", "A.PRN", "C:\\DATA\\"},
                    SplitCase{"DriveRelative", "C:A.PRN", "C:", "A.PRN", "C:"},
                    SplitCase{"DriveAlone", "C:", "C:", "", "C:"},
                    SplitCase{"SlashAfterBackslash", "C:\\OLD\\D/A", "C:\\OLD\\D/", "A", "C:\\OLD\\D/"},
                    SplitCase{"BackslashAfterSlash", "C:/OLD/D\\A", "C:/OLD/D\\", "A", "C:/OLD/D\\"}
#else
                    SplitCase{"BackslashIsNoSeparator", "dir/a\\b", "dir/", "a\\b", "dir/"},
                    SplitCase{"ColonIsNoSeparator", "C:A.PRN", "", "C:A.PRN", "."}
#endif
                    ),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace kirilon
