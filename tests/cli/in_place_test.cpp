// -i: the converted text replaces the source whole, with its mode, owner,
// group and dates, the original kept under a suffix when one is given; a
// failed or interrupted file stays exactly as it was.

#include "cli_test_files.h"
#include "command_run.h"
#include "dated_files_posix.h"
#include "started_command.h"
#include "test_files.h"
#include "run/conversion_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kirilon::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;

// The hidden temporary files in `folder`.
std::vector<std::string> TemporaryFilesIn(const std::string &folder)
{
    std::vector<std::string> found;
    for (const auto &entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") && name.find(".kirilon-") != std::string::npos)
            found.push_back(name);
    }
    return found;
}

struct InPlaceCase {
    const char *name;
    std::vector<std::string> options;
    std::size_t length;
    const char *kept;          // the original's name when kept, else empty
    bool oldKept = false;      // a file has the kept name before
};

class InPlace : public testing::TestWithParam<InPlaceCase> {};

TEST_P(InPlace, ReplacesTheSourceKeepingItsModeOwnerAndDates)
{
    TemporaryFolder folder;
    const std::string source = folder / "REPORT.PRN";
    WriteFile(source, SampleReport(GetParam().length));
    ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(source.c_str(), Nobody, Nobody), 0);
    }
    Date(source);
    const ino_t original = StatusOf(source).st_ino;
    const std::string kept = GetParam().kept;
    if (GetParam().oldKept)
        WriteFile(folder / kept, BytesOf("an old backup"));
    std::vector<std::string> arguments = GetParam().options;
    arguments.push_back(source);

    const CommandResult result = RunConverter(arguments);

    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, source + " -> " + source + "\n1 converted, 0 failed, 0 skipped\n");
    // Looked at before it is read, which may date its access.
    const struct stat replaced = StatusOf(source);
    EXPECT_TRUE(ReadFile(source) == ConvertByteByByte(SampleReport(GetParam().length), true));
    EXPECT_NE(replaced.st_ino, original) << "written over rather than replaced whole";
    EXPECT_EQ(replaced.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(replaced.st_uid, Nobody);
        EXPECT_EQ(replaced.st_gid, Nobody);
    }
    EXPECT_TRUE(SameTime(replaced.st_mtim, Modified)) << replaced.st_mtim.tv_sec;
    EXPECT_TRUE(SameTime(replaced.st_atim, Accessed)) << replaced.st_atim.tv_sec;
    if (!kept.empty()) {
        // The very file replaced, by its inode: its bytes, mode and date.
        EXPECT_EQ(StatusOf(folder / kept).st_ino, original);
        EXPECT_TRUE(ReadFile(folder / kept) == SampleReport(GetParam().length));
        EXPECT_TRUE(SameTime(StatusOf(folder / kept).st_mtim, Modified));
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, kept.empty() ? 1u : 2u) << "a temporary file or a _c copy is left";
}

INSTANTIATE_TEST_SUITE_P(
    Options, InPlace,
    testing::Values(InPlaceCase {"Short", {"-i"}, 5000, ""},
                    InPlaceCase {"Long", {"--in-place"}, 5000, ""},
                    InPlaceCase {"WithASuffix", {"-i.bak"}, 5000, "REPORT.PRN.bak"},
                    InPlaceCase {"WithALongSuffix", {"--in-place=~"}, 5000, "REPORT.PRN~"},
                    InPlaceCase {"OverAnOldBackup", {"-i.bak"}, 5000, "REPORT.PRN.bak", true},
                    InPlaceCase {"ReadAhead", {"-j", "2", "-i.orig"}, 3 * ConversionBlockSize + 5, "REPORT.PRN.orig"},
                    InPlaceCase {"EmptyWithAnOptionAfter", {"-i", "-k"}, 0, ""}),
    [](const testing::TestParamInfo<InPlaceCase> &info) { return info.param.name; });

// "Итого по складу 1234" and "Петрова и Иванов" in code page 866, and in 1251.
const std::string DosReport = "\x88\xE2\xAE\xA3\xAE \xAF\xAE \xE1\xAA\xAB\xA0\xA4\xE3 1234\r\n"
                              "\x8F\xA5\xE2\xE0\xAE\xA2\xA0 \xA8 \x88\xA2\xA0\xAD\xAE\xA2\r\n";
const std::string WindowsReport = "\xC8\xF2\xEE\xE3\xEE \xEF\xEE \xF1\xEA\xEB\xE0\xE4\xF3 1234\r\n"
                                  "\xCF\xE5\xF2\xF0\xEE\xE2\xE0 \xE8 \xC8\xE2\xE0\xED\xEE\xE2\r\n";

// A tree in place: every file that matches, a _c name too (there are no _c
// copies); a second run finds them converted and leaves them.
TEST(InPlaceTree, ConvertsEachFileOnceAndLeavesThemOnTheNextRun)
{
    TemporaryFolder folder;
    fs::create_directories(folder / "d/s");
    for (const char *name : {"d/A.PRN", "d/A_c.PRN", "d/s/B.PRN"})
        WriteFile(folder / name, BytesOf(DosReport));
    const CommandResult first = RunConverter({"-j", "1", "-r", "-i", "d"}, {.folder = folder.Path()});
    EXPECT_EQ(first.exitStatus, 0) << first.err;
    EXPECT_EQ(LinesOf(first.out), (std::vector<std::string> {"d/A.PRN -> d/A.PRN", "d/A_c.PRN -> d/A_c.PRN",
                                                              "d/s/B.PRN -> d/s/B.PRN", "3 converted, 0 failed, 0 skipped"}));
    const auto converted = TreeOf(folder.Path());
    for (const auto &[path, content] : converted)
        EXPECT_TRUE(content.empty() || content == BytesOf(WindowsReport)) << path;

    const CommandResult second = RunConverter({"-j", "1", "-r", "-i", "d"}, {.folder = folder.Path()});
    EXPECT_EQ(second.exitStatus, 0) << second.err;
    EXPECT_EQ(LinesOf(second.out).back(), "0 converted, 0 failed, 0 skipped, 3 not in code page 866");
    EXPECT_EQ(TreeOf(folder.Path()), converted);
}

struct RefusedCase {
    const char *name;
    std::vector<std::string> arguments;  // in a folder with REPORT.PRN and link.PRN leading to it
    std::vector<std::string> err;
    std::vector<std::string> out;
};

class InPlaceRefused : public testing::TestWithParam<RefusedCase> {};

// A link is not replaced through: the link and the file it leads to stay.
TEST_P(InPlaceRefused, LeavesTheLinkAndItsFile)
{
    TemporaryFolder folder;
    fs::create_directories(folder / "d");
    WriteFile(folder / "REPORT.PRN", SampleReport(500));
    fs::create_symlink("../REPORT.PRN", folder / "d/link.PRN");
    const CommandResult result = RunConverter(GetParam().arguments, {.folder = folder.Path()});
    EXPECT_EQ(LinesOf(result.err), GetParam().err);
    EXPECT_EQ(LinesOf(result.out), GetParam().out);
    EXPECT_TRUE(ReadFile(folder / "REPORT.PRN") == SampleReport(500));
    EXPECT_TRUE(fs::is_symlink(folder / "d/link.PRN"));
}

INSTANTIATE_TEST_SUITE_P(
    Links, InPlaceRefused,
    testing::Values(RefusedCase {"Named", {"-i", "d/link.PRN"}, {"d/link.PRN: File access denied."},
                                 {"0 converted, 1 failed, 0 skipped"}},
                    RefusedCase {"InATree", {"-r", "-i.bak", "d"}, {},
                                 {"d/link.PRN: not converted: symbolic link",
                                  "0 converted, 0 failed, 0 skipped, 1 symbolic link not followed"}},
                    RefusedCase {"InATreeFollowed", {"-r", "-L", "-i", "d"}, {"d/link.PRN: File access denied."},
                                 {"0 converted, 1 failed, 0 skipped"}}),
    [](const testing::TestParamInfo<RefusedCase> &info) { return info.param.name; });

// A link planted at the kept name is replaced itself: what it leads to stays.
TEST(InPlaceKeptName, ReplacesALinkThereAndNotWhatItLeadsTo)
{
    TemporaryFolder folder;
    WriteFile(folder / "REPORT.PRN", SampleReport(500));
    WriteFile(folder / "victim", BytesOf("the victim's own text\n"));
    fs::create_symlink(folder / "victim", folder / "REPORT.PRN.bak");
    const CommandResult result = RunConverter({"-i.bak", folder / "REPORT.PRN"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(ReadFile(folder / "victim") == BytesOf("the victim's own text\n"));
    EXPECT_FALSE(fs::is_symlink(folder / "REPORT.PRN.bak"));
    EXPECT_TRUE(ReadFile(folder / "REPORT.PRN.bak") == SampleReport(500));
}

// A read-only source (for root: in a folder it may not write, without the
// capability that overrides that) fails and stays.
TEST(InPlaceReadOnly, FailsAndLeavesTheSource)
{
    TemporaryFolder folder;
    fs::create_directories(folder / "d");
    WriteFile(folder / "d/REPORT.PRN", SampleReport(500));
    fs::permissions(folder / "d/REPORT.PRN", fs::perms::owner_read);
    fs::permissions(folder / "d", fs::perms::owner_read | fs::perms::owner_exec);
    const std::vector<std::string> arguments = {"-i", folder / "d/REPORT.PRN"};
    const CommandResult result =
        ::geteuid() == 0 ? RunProgram("/usr/bin/setpriv", {"--bounding-set", "-dac_override,-dac_read_search",
                                                           KIRILON_CONVERT_PATH, arguments[0], arguments[1]})
                         : RunConverter(arguments);
    fs::permissions(folder / "d", fs::perms::owner_all);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, folder / "d/REPORT.PRN: File access denied.\n");
    EXPECT_TRUE(ReadFile(folder / "d/REPORT.PRN") == SampleReport(500));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "d"), fs::directory_iterator()), 1);
}

// Interrupted in the middle of a large file: the source is the very file it
// was, unchanged, no temporary file stays and nothing has the kept name.
TEST(InPlaceInterrupted, LeavesTheSourceAsItWas)
{
    TemporaryFolder folder;
    TemporaryFolder logs;
    const std::string big = folder / "big.prn";
    // Sparse: large to convert, nothing to write beforehand; the report at
    // its start is what the verdict reads, which would take zeros for a
    // binary file.
    WriteFile(big, SampleReport(64 * 1024));
    fs::resize_file(big, 1024ll * 1024 * 1024);
    Date(big);
    const struct stat before = StatusOf(big);

    StartedConverter converter({"-j", "1", "-i.bak", big}, logs.Path());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (TemporaryFilesIn(folder.Path()).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_FALSE(TemporaryFilesIn(folder.Path()).empty()) << "the run never started";
    converter.Signal(SIGINT);
    const CommandResult result = converter.Wait();

    EXPECT_EQ(result.exitStatus, 130);
    EXPECT_EQ(result.err, "interrupted: 0 converted, 0 failed\n");
    const struct stat after = StatusOf(big);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_TRUE(SameTime(after.st_mtim, Modified));
    std::ifstream stream(big, std::ios::binary);
    Bytes start(64 * 1024);
    stream.read(reinterpret_cast<char *>(start.data()), static_cast<std::streamsize>(start.size()));
    EXPECT_TRUE(start == SampleReport(64 * 1024));
    EXPECT_TRUE(TemporaryFilesIn(folder.Path()).empty());
    EXPECT_FALSE(fs::exists(folder / "big.prn.bak"));
}

} // namespace
} // namespace kirilon::test
