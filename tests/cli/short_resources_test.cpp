// Short of file handles or threads, the command is slower, never dead: every
// file is converted, byte for byte as with plenty.
#include "cli_test_files.h"
#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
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

} // namespace
} // namespace kirilon::test
