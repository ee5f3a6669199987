// A copy is never readable by more people than its source: a new one takes
// the source's permission bits under the umask (and its owner's write, so
// that a later run can replace it), in place as the window writes it and
// whole as the command does; a copy that is replaced keeps its own bits.
#include "recording_receiver.h"
#include "test_files.h"
#include "run/convert_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kirilon {
namespace {

using test::NoReceiver;

struct PermissionCase {
    const char *name;
    mode_t source;
    mode_t umask;
    mode_t copy;
};

struct ModeCase {
    OutputMode mode;
    OutputNameSeen seen;   // Free: a file without a name until complete
};

class CopyPermissions : public testing::TestWithParam<std::tuple<PermissionCase, ModeCase>> {
protected:
    void TearDown() override { ::umask(umask_); }

    mode_t ModeOf(const std::string &path) const
    {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 07777;
    }

    void Convert(const std::string &source) const
    {
        const auto &[permissions, mode] = GetParam();
        ConversionBuffers buffers(ConversionBlockSize);
        NoReceiver receiver;
        ConvertFile(source, ConversionOptions {}, receiver, mode.mode, buffers, RunOptions {false, mode.seen});
    }

    test::TemporaryFolder folder_;
    const mode_t umask_ = ::umask(022);
};

TEST_P(CopyPermissions, ANewCopyTakesTheSourcesBits)
{
    const PermissionCase &permissions = std::get<0>(GetParam());
    test::WriteFile(folder_ / "A.PRN", test::BytesOf("\x80\x81 report"));
    ASSERT_EQ(::chmod((folder_ / "A.PRN").c_str(), permissions.source), 0);
    ::umask(permissions.umask);
    Convert(folder_ / "A.PRN");
    EXPECT_EQ(ModeOf(folder_ / "A_c.PRN"), permissions.copy);
}

TEST_P(CopyPermissions, AReplacedCopyKeepsItsOwnBits)
{
    const PermissionCase &permissions = std::get<0>(GetParam());
    test::WriteFile(folder_ / "A.PRN", test::BytesOf("\x80\x81 report"));
    test::WriteFile(folder_ / "A_c.PRN", test::BytesOf("old"));
    ASSERT_EQ(::chmod((folder_ / "A_c.PRN").c_str(), 0664), 0);
    ASSERT_EQ(::chmod((folder_ / "A.PRN").c_str(), permissions.source), 0);
    ::umask(permissions.umask);
    Convert(folder_ / "A.PRN");
    EXPECT_EQ(ModeOf(folder_ / "A_c.PRN"), 0664u);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CopyPermissions,
    testing::Combine(testing::Values(PermissionCase {"Private", 0600, 022, 0600},
                                     PermissionCase {"GroupReads", 0640, 022, 0640},
                                     PermissionCase {"EveryoneReadsUnderAStrictUmask", 0644, 077, 0600},
                                     PermissionCase {"ReadOnlyStaysWritableByItsOwner", 0444, 022, 0644},
                                     PermissionCase {"EveryoneWritesUnderTheUmask", 0666, 022, 0644}),
                     testing::Values(ModeCase {OutputMode::InPlace, OutputNameSeen::Unknown},
                                     ModeCase {OutputMode::Whole, OutputNameSeen::Unknown},
                                     ModeCase {OutputMode::Whole, OutputNameSeen::Free})),
    [](const auto &info) {
        const ModeCase &mode = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) +
               (mode.mode == OutputMode::InPlace ? "InPlace" : mode.seen == OutputNameSeen::Free ? "WholeUnnamed" : "Whole");
    });

} // namespace
} // namespace kirilon
