// A standard output whose reader has gone ends the run at once and quietly,
// with 141, as it ends the tools a pipeline is made of.

#include "cli_test_files.h"
#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kirilon::test {
namespace {

// The command in a pipeline whose reader ends at once: by the time the
// command writes, after a fifth of a second, no one reads. Its status comes
// on standard error as "status N".
CommandResult RunIntoClosedPipe(const std::string &arguments, const std::string &folder)
{
    const std::string script = "{ sleep 0.2; \"$0\" " + arguments + "; echo \"status $?\" >&2; } | true";
    return RunProgram("/bin/bash", {"-c", script, KIRILON_CONVERT_PATH}, {.folder = folder});
}

struct ClosedPipeCase {
    const char *name;
    std::string arguments;
};

class ClosedPipe : public testing::TestWithParam<ClosedPipeCase> {};

TEST_P(ClosedPipe, EndsTheRunQuietly)
{
    TemporaryFolder folder;
    constexpr int Files = 60;
    for (int index = 0; index < Files; ++index) {
        // Built in steps: g++ 12 warns falsely on the sum of three strings.
        std::string name = "F";
        name += std::to_string(100 + index);
        name += ".PRN";
        WriteFile(folder / name, SampleReport(400'000));
    }
    const CommandResult result = RunIntoClosedPipe(GetParam().arguments, folder.Path());
    EXPECT_EQ(result.err, "status 141\n");
    int copies = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with(".")) << "a temporary file left: " << name;
        if (name.find("_c.") != std::string::npos) {
            ++copies;
            EXPECT_TRUE(ReadFile(entry.path().string()) == ConvertByteByByte(SampleReport(400'000), true)) << name;
        }
    }
    EXPECT_LT(copies, Files) << "the run went on";
}

INSTANTIATE_TEST_SUITE_P(Modes, ClosedPipe,
                         testing::Values(ClosedPipeCase {"OneJob", "-j1 F*.PRN"},
                                         ClosedPipeCase {"ManyJobs", "-j4 -r --mask '*.PRN' ."},
                                         ClosedPipeCase {"Check", "--check F*.PRN"}),
                         [](const testing::TestParamInfo<ClosedPipeCase> &info) { return info.param.name; });

TEST(ClosedPipeFilter, EndsQuietly)
{
    TemporaryFolder folder;
    WriteFile(folder / "big.prn", SampleReport(4 * 1024 * 1024));
    const CommandResult result = RunIntoClosedPipe("--force - < big.prn", folder.Path());
    EXPECT_EQ(result.err, "status 141\n");
}

} // namespace
} // namespace kirilon::test
