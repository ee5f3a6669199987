// Outputs written whole: no write through a link planted at an output's
// name, the old output's permissions kept, and nothing but the old output
// left after a failure or an interruption.
#include "cli_test_files.h"
#include "command_run.h"
#include "read_only_file.h"
#include "started_command.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kirilon::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;
const Bytes VictimText = BytesOf("the victim's own text\n");

// The hidden temporary files in `folder`, of the output `outputName` when given.
std::vector<std::string> TemporaryFilesIn(const std::string &folder, const std::string &outputName = {})
{
    std::vector<std::string> found;
    for (const auto &entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("." + outputName) && name.find(".kirilon-") != std::string::npos)
            found.push_back(name);
    }
    return found;
}

struct LinkCase {
    const char *name;
    bool targetExists;
    bool othersFolder;
};

class PlantedLink : public testing::TestWithParam<LinkCase> {};

// Whoever may write the shared folder could point the output anywhere: the
// file fails before a byte is written, the rest of the run goes on.
TEST_P(PlantedLink, FailsAndLeavesTheLinkAndItsTargetAlone)
{
    TemporaryFolder folder;
    fs::create_directory(folder / "shared");
    fs::create_directory(folder / "private");
    const std::string target = folder / "private/authorized_keys";
    if (GetParam().targetExists)
        WriteFile(target, VictimText);
    WriteFile(folder / "shared/REPORT.PRN", SampleReport(500));
    WriteFile(folder / "shared/other.prn", SampleReport(300));
    fs::create_symlink(target, folder / "shared/REPORT_c.PRN");
    if (GetParam().othersFolder) {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can give a folder and a link to another user";
        ASSERT_EQ(::chown((folder / "shared").c_str(), Nobody, Nobody), 0);
        ASSERT_EQ(::lchown((folder / "shared/REPORT_c.PRN").c_str(), Nobody, Nobody), 0);
    }

    const CommandResult result = RunConverter({"-r", folder / "shared"});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, folder / "shared/REPORT.PRN" + ": File access denied.\n");
    EXPECT_NE(result.out.find(folder / "shared/other.prn -> "), std::string::npos) << result.out;
    if (GetParam().targetExists) {
        EXPECT_TRUE(ReadFile(target) == VictimText);
    } else {
        EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    }
    EXPECT_TRUE(fs::is_symlink(folder / "shared/REPORT_c.PRN"));
    EXPECT_EQ(fs::read_symlink(folder / "shared/REPORT_c.PRN").string(), target);
    EXPECT_TRUE(TemporaryFilesIn(folder / "shared").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PlantedLink,
                         testing::Values(LinkCase{"ToAFileElsewhere", true, false},
                                         LinkCase{"Dangling", false, false},
                                         LinkCase{"InAFolderOfAnotherUser", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The new copy has the old one's permission bits, and its owner where root runs it.
TEST(WholeOutput, TakesThePermissionsOfTheOutputItReplaces)
{
    TemporaryFolder folder;
    WriteFile(folder / "REPORT.PRN", SampleReport(1000));
    WriteFile(folder / "REPORT_c.PRN", BytesOf("old"));
    ASSERT_EQ(::chmod((folder / "REPORT_c.PRN").c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown((folder / "REPORT_c.PRN").c_str(), Nobody, Nobody), 0);
    }

    const CommandResult result = RunConverter({"-q", folder / "REPORT.PRN"});

    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(ReadFile(folder / "REPORT_c.PRN") == ConvertByteByByte(SampleReport(1000), true));
    struct stat status {};
    ASSERT_EQ(::stat((folder / "REPORT_c.PRN").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(status.st_uid, Nobody);
        EXPECT_EQ(status.st_gid, Nobody);
    }
}

// A new output gets the usual mode under the umask.
TEST(WholeOutput, ANewOutputHasTheUsualMode)
{
    TemporaryFolder folder;
    WriteFile(folder / "REPORT.PRN", SampleReport(10));
    const mode_t mask = ::umask(022);
    ::umask(mask);

    ASSERT_EQ(RunConverter({"-q", folder / "REPORT.PRN"}).exitStatus, 0);

    struct stat status {};
    ASSERT_EQ(::stat((folder / "REPORT_c.PRN").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask);
}

// A copy is no more open to others than its source, named or found by -r.
TEST(WholeOutput, ANewOutputIsAsPrivateAsItsSource)
{
    TemporaryFolder folder;
    const mode_t mask = ::umask(022);
    ::umask(mask);
    for (const auto &[bits, expected] : {std::pair<mode_t, mode_t> {0600, 0600}, {0640, 0640 & ~mask}}) {
        WriteFile(folder / "named.prn", SampleReport(10));
        std::filesystem::create_directories(folder / "tree");
        WriteFile(folder / "tree/found.prn", SampleReport(10));
        ASSERT_EQ(::chmod((folder / "named.prn").c_str(), bits), 0);
        ASSERT_EQ(::chmod((folder / "tree/found.prn").c_str(), bits), 0);

        ASSERT_EQ(RunConverter({"-q", "-r", folder / "named.prn", folder / "tree"}).exitStatus, 0);

        for (const char *copy : {"named_c.prn", "tree/found_c.prn"}) {
            struct stat status {};
            ASSERT_EQ(::stat((folder / copy).c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, expected) << copy;
            std::filesystem::remove(folder / copy);
        }
    }
}

// A read-only (for root: immutable) output is refused and stays as it was.
TEST(WholeOutput, AReadOnlyOutputLeavesNoTemporaryFile)
{
    TemporaryFolder folder;
    WriteFile(folder / "locked.prn", SampleReport(100));
    WriteFile(folder / "locked_c.prn", BytesOf("old"));
    const ReadOnlyFile locked(folder / "locked_c.prn");
    if (!locked.Active())
        GTEST_SKIP() << locked.WhyNot();

    const CommandResult result = RunConverter({"-q", folder / "locked.prn"});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, folder / "locked.prn" + ": File access denied.\n");
    EXPECT_TRUE(ReadFile(folder / "locked_c.prn") == BytesOf("old"));
    EXPECT_TRUE(TemporaryFilesIn(folder.Path()).empty());
}

// A disk that fills up half way keeps the old output whole.
TEST(WholeOutput, AFullDiskKeepsTheOldOutputAndLeavesNoTemporaryFile)
{
    TemporaryFolder folder;
    const SmallTmpfs disk(folder / "small", 64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.WhyNot();
    WriteFile(folder / "small/big.prn", SampleReport(40 * 1024));
    WriteFile(folder / "small/big_c.prn", BytesOf("old"));

    const CommandResult result = RunConverter({"-q", folder / "small/big.prn"});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, folder / "small/big.prn" + ": Disk full.\n");
    EXPECT_TRUE(ReadFile(folder / "small/big_c.prn") == BytesOf("old"));
    EXPECT_TRUE(TemporaryFilesIn(folder / "small").empty());
}

struct SignalCase {
    const char *name;
    int signal;
    int exitStatus;
};

class Interrupted : public testing::TestWithParam<SignalCase> {};

// A signal in the middle of a large file: the files finished before it are
// reported, the large one keeps its old output, and no temporary file stays.
TEST_P(Interrupted, ReportsTheFinishedFilesAndKeepsTheOldOutput)
{
    TemporaryFolder folder;
    TemporaryFolder logs;
    WriteFile(folder / "a.prn", SampleReport(2000));
    // Sparse: large to convert, nothing to write beforehand; the report at its
    // start is what the verdict reads, which would take zeros for a binary file.
    WriteFile(folder / "big.prn", SampleReport(64 * 1024));
    fs::resize_file(folder / "big.prn", 1024ll * 1024 * 1024);
    WriteFile(folder / "big_c.prn", BytesOf("old"));

    StartedConverter converter({"-j", "1", folder / "a.prn", folder / "big.prn"}, logs.Path());
    // The large file's temporary file shows that its run is under way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (TemporaryFilesIn(folder.Path(), "big_c.prn").empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_FALSE(TemporaryFilesIn(folder.Path(), "big_c.prn").empty()) << "the large file's run never started";
    converter.Signal(GetParam().signal);
    const CommandResult result = converter.Wait();

    EXPECT_EQ(result.exitStatus, GetParam().exitStatus);
    EXPECT_EQ(result.out, folder / "a.prn -> " + folder / "a_c.prn\n");
    EXPECT_EQ(result.err, "interrupted: 1 converted, 0 failed\n");
    EXPECT_TRUE(ReadFile(folder / "a_c.prn") == ConvertByteByByte(SampleReport(2000), true));
    EXPECT_TRUE(ReadFile(folder / "big_c.prn") == BytesOf("old"));
    EXPECT_TRUE(TemporaryFilesIn(folder.Path()).empty());
}

// On a terminal the progress line is erased before the last lines, and never
// drawn again after them.
TEST(InterruptedOnATerminal, ErasesTheProgressLine)
{
    TemporaryFolder folder;
    WriteFile(folder / "big.prn", SampleReport(64 * 1024));
    fs::resize_file(folder / "big.prn", 1024ll * 1024 * 1024);
    TemporaryFolder scripts;
    // Started on the terminal that script(1) makes, and interrupted once the
    // copy is under way and the progress line drawn: the copy is open, as a
    // hidden file or as one without a name yet.
    const std::string shell = "KIRILON_PROGRESS_DELAY=0 " + std::string(KIRILON_CONVERT_PATH) + " " + folder / "big.prn" +
        " &\npid=$!\nn=0\nuntil ls -l /proc/$pid/fd 2>/dev/null | grep -q -e '[.]big_c[.]prn[.]kirilon-' -e '(deleted)'; do\n"
        "  n=$((n+1)); [ $n -gt 20000 ] && break\ndone\nsleep 0.05\nkill -INT $pid\nwait $pid\necho status=$?\n";
    WriteFile(scripts / "interrupt.sh", BytesOf(shell));
    const CommandResult result = RunProgram("/usr/bin/script", {"-q", "-e", "-c", "sh " + scripts / "interrupt.sh", "/dev/null"});

    const std::size_t summary = result.out.find("interrupted: 0 converted, 0 failed");
    ASSERT_NE(summary, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("status=130"), std::string::npos) << result.out;
    EXPECT_NE(result.out.rfind(" files, ", summary), std::string::npos) << "no progress line was drawn";
    // Spaces over the line, then a return, right before the summary.
    const std::size_t lastReturn = result.out.rfind('\r', summary);
    ASSERT_NE(lastReturn, std::string::npos);
    EXPECT_EQ(result.out.find_last_not_of(' ', lastReturn - 1), result.out.rfind('\r', lastReturn - 1));
    EXPECT_EQ(result.out.find(" files, ", summary), std::string::npos) << "drawn again after the summary";
    EXPECT_TRUE(TemporaryFilesIn(folder.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         testing::Values(SignalCase{"Interrupt", SIGINT, 130}, SignalCase{"Terminate", SIGTERM, 143},
                                         SignalCase{"HangUp", SIGHUP, 129}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace kirilon::test
