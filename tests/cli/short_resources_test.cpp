// Short of file handles or threads, the command is slower, never dead: every
// file is converted, byte for byte as with plenty.
#include "cli_test_files.h"
#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace kirilon::test {
namespace {

constexpr int FileCount = 40;

std::string ReportName(int index)
{
    std::string name = "f";
    name += std::to_string(index);
    name += ".prn";
    return name;
}

// Forty reports, each of a different length, in a folder anyone may use.
class ShortResources : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::chmod(folder_.Path().c_str(), 0777), 0);
        for (int index = 0; index < FileCount; ++index) {
            WriteFile(folder_ / ReportName(index), SampleReport(Length(index)));
            ASSERT_EQ(::chmod((folder_ / ReportName(index)).c_str(), 0666), 0);
        }
    }

    // A few are longer than the run's blocks, so a run without read-ahead
    // goes from block to block on its own thread.
    static std::size_t Length(int index) { return index % 8 == 0 ? 1300 * 1024 : 3000 + 977 * index; }

    void ExpectEveryFileConverted(const CommandResult &result) const
    {
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(LinesOf(result.out).back(), std::to_string(FileCount) + " converted, 0 failed, 0 skipped");
        for (int index = 0; index < FileCount; ++index) {
            const std::string output = folder_ / ReportName(index).insert(ReportName(index).find('.'), "_c");
            EXPECT_TRUE(ReadFile(output) == ConvertByteByByte(SampleReport(Length(index)), true)) << output;
        }
    }

    TemporaryFolder folder_;
};

struct HandleCase {
    const char *name;
    const char *limit;
    std::vector<std::string> jobs;
};

class HandleLimit : public ShortResources, public testing::WithParamInterface<HandleCase> {};

// A file that finds no handle left waits for another file to finish.
TEST_P(HandleLimit, ConvertsEveryFile)
{
#if defined(__SANITIZE_ADDRESS__)
    // UndefinedBehaviorSanitizer checks an object's type by reading its memory
    // through a pipe it makes for the purpose: with no handle left there is no
    // pipe, and every exception object then looks broken to it.
    GTEST_SKIP() << "the sanitizer's own checks need file handles";
#endif
    std::vector<std::string> arguments = {std::string("--nofile=") + GetParam().limit, KIRILON_CONVERT_PATH};
    arguments.insert(arguments.end(), GetParam().jobs.begin(), GetParam().jobs.end());
    arguments.insert(arguments.end(), {"-r", folder_.Path()});
    ExpectEveryFileConverted(RunProgram("/usr/bin/prlimit", arguments));
}

INSTANTIATE_TEST_SUITE_P(Limits, HandleLimit,
                         testing::Values(HandleCase{"ManyJobsSixteenHandles", "16", {"-j", "256"}},
                                         HandleCase{"DefaultJobsTwelveHandles", "12", {}},
                                         HandleCase{"ManyJobsEightHandles", "8", {"-j", "64"}}),
                         [](const auto &info) { return std::string(info.param.name); });

// No thread can start (a limit of one process for the user, whom root is
// not held to): the main thread converts every file, without read-ahead.
TEST_F(ShortResources, WithoutThreadsConvertsEveryFile)
{
    std::vector<std::string> arguments = {"--nproc=1", KIRILON_CONVERT_PATH, "-j", "8", "-r", folder_.Path()};
    std::string program = "/usr/bin/prlimit";
    if (::geteuid() == 0) {
        arguments.insert(arguments.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/prlimit"});
        program = "/usr/bin/setpriv";
    }
    // LeakSanitizer starts a thread of its own at the end, which cannot start here.
    ExpectEveryFileConverted(RunProgram(program, arguments, {.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}}}));
}

// Twenty folders of a hundred files under 24 handles: a folder that finds
// none left waits for the files of the folders before it, as files do.
TEST(ShortOfHandles, EveryFolderOfATreeIsWalked)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own checks need file handles";
#endif
    TemporaryFolder tree;
    for (int folder = 0; folder < 20; ++folder) {
        const std::string path = tree / ("d" + std::to_string(folder));
        std::filesystem::create_directory(path);
        for (int file = 0; file < 100; ++file)
            WriteFile(path + "/" + ReportName(file), SampleReport(200 + file));
    }
    for (const char *jobs : {"1", "4", "16"}) {
        const CommandResult result =
            RunProgram("/usr/bin/prlimit", {"--nofile=24", KIRILON_CONVERT_PATH, "-q", "-j", jobs, "-r", tree.Path()});
        EXPECT_EQ(result.exitStatus, 0) << jobs << ": " << result.err.substr(0, 300);
        for (int folder = 0; folder < 20; ++folder) {
            const std::string path = tree / ("d" + std::to_string(folder));
            for (int file = 0; file < 100; ++file) {
                const std::string output = path + "/" + ReportName(file).insert(ReportName(file).find('.'), "_c");
                ASSERT_TRUE(FileExists(output)) << jobs << ": " << output;
                std::filesystem::remove(output);
            }
        }
    }
}

// The address space of `cp` and `iconv`: the reader thread's stack is small,
// and where its ring or a block cannot be had the run reads on its own
// thread, in smaller blocks.
TEST_F(ShortResources, InLittleAddressSpaceConvertsEveryFile)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve far more address space than any such limit";
#endif
    for (const char *limit : {"--as=16000000", "--as=24000000"}) {
        ExpectEveryFileConverted(RunProgram("/usr/bin/prlimit", {limit, KIRILON_CONVERT_PATH, "-j", "4", "-r", folder_.Path()}));
        for (int index = 0; index < FileCount; ++index)
            std::filesystem::remove(folder_ / ReportName(index).insert(ReportName(index).find('.'), "_c"));
    }
}

// Over the file size limit a write fails rather than the process ending:
// that file fails, its temporary file goes (an old copy made the run use a
// named one), and the other files are converted.
TEST(FileSizeLimit, FailsTheLargeFileAlone)
{
    TemporaryFolder folder;
    WriteFile(folder / "a.prn", SampleReport(1000));
    WriteFile(folder / "b.prn", SampleReport(3 << 20));
    WriteFile(folder / "b_c.prn", BytesOf("old copy"));
    WriteFile(folder / "c.prn", SampleReport(2000));
    const CommandResult result =
        RunProgram("/usr/bin/prlimit", {"--fsize=1000000", KIRILON_CONVERT_PATH, "-j", "1", "-r", folder.Path()});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, folder / "b.prn" + ": File too large.\n");
    EXPECT_EQ(LinesOf(result.out).back(), "2 converted, 1 failed, 1 skipped");
    EXPECT_TRUE(ReadFile(folder / "b_c.prn") == BytesOf("old copy"));
    EXPECT_TRUE(ReadFile(folder / "c_c.prn") == ConvertByteByByte(SampleReport(2000), true));
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder.Path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string> {"a.prn", "a_c.prn", "b.prn", "b_c.prn", "c.prn", "c_c.prn"}));
}

} // namespace
} // namespace kirilon::test
