// Where the copies go, on every platform: into an output folder (-o) in a
// mirrored tree, or in place of their sources (-i), the original kept under
// a suffix and the date kept.

#include "cli_test_files.h"
#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace kirilon::test {
namespace {

namespace fs = std::filesystem;

const Bytes &Source()
{
    // Built on the first call and then shared by both tests. Being const, it can serve as the
    // input written to disk and as the yardstick for sources that must come through unchanged.
    static const Bytes source = SampleReport(3000);
    return source;
}

const Bytes &Copy()
{
    // The true asks for collapsed spaces, which is what the command does when no -k is given, as
    // in both runs here.
    static const Bytes copy = ConvertByteByByte(Source(), true);
    return copy;
}

TEST(OutputPlaces, AnOutputFolderMirrorsTheTreeAndWalksNoCopy)
{
    TemporaryFolder root;
    fs::create_directories(NativePath(root / "d/s"));
    WriteFile(root / "d/A.PRN", Source());
    WriteFile(root / "d/s/B.PRN", Source());
    WriteFile(root / "C.PRN", Source());
    // The output folder lies inside the input folder d, so the second run meets the first run's
    // copies under d/out. It must still count 3 files, not 6, and simply replace the copies.
    for (int run = 0; run < 2; ++run) {
        const CommandResult result = RunConverter({"-r", "-o", "d/out", "d", "C.PRN"}, {.folder = root.Path()});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_NE(result.out.find("3 converted, 0 failed, 0 skipped"), std::string::npos) << result.out;
    }
    EXPECT_TRUE(ReadFile(root / "d/out/d/A.PRN") == Copy());
    EXPECT_TRUE(ReadFile(root / "d/out/d/s/B.PRN") == Copy());
    EXPECT_TRUE(ReadFile(root / "d/out/C.PRN") == Copy());
    EXPECT_TRUE(ReadFile(root / "d/A.PRN") == Source());
    EXPECT_FALSE(fs::exists(NativePath(root / "d/out/d/out")));
    EXPECT_FALSE(fs::exists(NativePath(root / "d/A_c.PRN")));
}

TEST(OutputPlaces, InPlaceKeepsTheOriginalUnderTheSuffixAndTheDate)
{
    TemporaryFolder root;
    WriteFile(root / "A.PRN", Source());
    const auto dated = fs::last_write_time(NativePath(root / "A.PRN")) - std::chrono::hours(24 * 365 * 20);
    // Set after the file is written, since writing would renew the date. Twenty years of 365 days
    // is far enough back that a copy stamped with the time of the run cannot match.
    fs::last_write_time(NativePath(root / "A.PRN"), dated);
    const CommandResult result = RunConverter({"-i.bak", "A.PRN"}, {.folder = root.Path()});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(LinesOf(result.out), (std::vector<std::string> {"A.PRN -> A.PRN", "1 converted, 0 failed, 0 skipped"}));
    EXPECT_TRUE(fs::last_write_time(NativePath(root / "A.PRN")) == dated);
    EXPECT_TRUE(ReadFile(root / "A.PRN") == Copy());
    EXPECT_TRUE(ReadFile(root / "A.PRN.bak") == Source());
    // Two entries are right, A.PRN and A.PRN.bak; a temporary file left behind would make three.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(NativePath(root.Path())))
        ++files;
    EXPECT_EQ(files, 2u);
}

} // namespace
} // namespace kirilon::test
