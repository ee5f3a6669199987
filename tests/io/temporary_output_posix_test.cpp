// An output made without a look at its name, because the folder was just
// seen without it: whatever has taken the name by the commit is looked at
// then, and refused or replaced as the look would have done.
#include "read_only_file.h"
#include "test_files.h"
#include "io/in_out_error.h"
#include "io/temporary_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kirilon {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::BytesOf;

const Bytes VictimText = BytesOf("the victim's own text\n");
const Bytes NewCopy = BytesOf("new copy");

std::set<std::string> NamesIn(const std::string &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Writes the new copy into a temporary output made without a look, with
// `plant` run once the file is open, and commits it; gives the failure, if any.
std::optional<EInOutError> WriteAndCommit(const std::string &output, const std::function<void()> &plant,
                                          const std::function<void()> &whenTaken = {})
{
    try {
        TemporaryOutput replacement(output, whenTaken, OutputNameSeen::Free);
        PlatformFile file = replacement.TakeFile();
        plant();
        const auto written = file.Write(std::span<const std::uint8_t>(NewCopy));
        EXPECT_FALSE(written.failure);
        file.Close();
        replacement.Commit();
    } catch (const EInOutError &failure) {
        return failure;
    }
    return std::nullopt;
}

class UnlookedOutput : public testing::Test {
protected:
    test::TemporaryFolder folder_;
    const std::string output_ = folder_ / "out/REPORT_c.PRN";
    const std::string victim_ = folder_ / "private/authorized_keys";

    void SetUp() override
    {
        fs::create_directory(folder_ / "out");
        fs::create_directory(folder_ / "private");
    }
};

// Nothing takes the name: the copy is written without a name of its own and
// takes the output's once complete, with the usual mode.
TEST_F(UnlookedOutput, TakesAFreeNameWithNoHiddenFileOnTheWay)
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    std::set<std::string> during;
    EXPECT_FALSE(WriteAndCommit(output_, [&] { during = NamesIn(folder_ / "out"); }));
    EXPECT_TRUE(during.empty()) << *during.begin();
    EXPECT_EQ(test::ReadFile(output_), NewCopy);
    struct stat status {};
    ASSERT_EQ(::stat(output_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask);
}

struct PlantedCase {
    const char *name;
    bool linkToAFile;     // a symbolic link to the victim
    bool danglingLink;    // a symbolic link to nothing
};

class PlantedAtTheName : public UnlookedOutput, public testing::WithParamInterface<PlantedCase> {};

// A link planted at the name while the copy is written is refused as a look
// before would have refused it: no write through it, no replacing it.
TEST_P(PlantedAtTheName, IsRefusedAndLeftAloneWithItsTarget)
{
    if (GetParam().linkToAFile)
        test::WriteFile(victim_, VictimText);
    const auto failure = WriteAndCommit(output_, [&] { fs::create_symlink(victim_, output_); });

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code(), 5);
    EXPECT_STREQ(failure->what(), "File access denied");
    EXPECT_TRUE(fs::is_symlink(output_));
    EXPECT_EQ(fs::read_symlink(output_).string(), victim_);
    if (GetParam().linkToAFile)
        EXPECT_EQ(test::ReadFile(victim_), VictimText);
    else
        EXPECT_FALSE(fs::exists(fs::symlink_status(victim_)));
    EXPECT_EQ(NamesIn(folder_ / "out"), std::set<std::string>{"REPORT_c.PRN"});
}

INSTANTIATE_TEST_SUITE_P(Links, PlantedAtTheName,
                         testing::Values(PlantedCase{"LinkToAFile", true, false},
                                         PlantedCase{"DanglingLink", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A link already there, which the walk did not see: the same.
TEST_F(UnlookedOutput, ALinkThereBeforeIsRefusedAtTheCommit)
{
    test::WriteFile(victim_, VictimText);
    fs::create_symlink(victim_, output_);
    const auto failure = WriteAndCommit(output_, [] {});
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code(), 5);
    EXPECT_EQ(test::ReadFile(victim_), VictimText);
    EXPECT_EQ(fs::read_symlink(output_).string(), victim_);
    EXPECT_EQ(NamesIn(folder_ / "out"), std::set<std::string>{"REPORT_c.PRN"});
}

// A file made there meanwhile is replaced whole and gives the copy its
// permission bits, as an output there before would.
TEST_F(UnlookedOutput, AFileMadeMeanwhileIsReplacedWithItsPermissions)
{
    const auto failure = WriteAndCommit(output_, [&] {
        test::WriteFile(output_, BytesOf("old"));
        ASSERT_EQ(::chmod(output_.c_str(), 0640), 0);
    });
    EXPECT_FALSE(failure) << failure->what();
    EXPECT_EQ(test::ReadFile(output_), NewCopy);
    struct stat status {};
    ASSERT_EQ(::stat(output_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(NamesIn(folder_ / "out"), std::set<std::string>{"REPORT_c.PRN"});
}

TEST_F(UnlookedOutput, AReadOnlyFileMadeMeanwhileIsRefusedAndKept)
{
    std::optional<test::ReadOnlyFile> locked;
    const auto failure = WriteAndCommit(output_, [&] {
        test::WriteFile(output_, BytesOf("old"));
        locked.emplace(output_);
    });
    if (!locked->Active())
        GTEST_SKIP() << locked->WhyNot();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code(), 5);
    EXPECT_EQ(test::ReadFile(output_), BytesOf("old"));
    EXPECT_EQ(NamesIn(folder_ / "out"), std::set<std::string>{"REPORT_c.PRN"});
}

// The caller's own refusal (the name leads back to the source) is asked at
// the commit, and what holds the name stays.
TEST_F(UnlookedOutput, TheCallersRefusalComesAtTheCommit)
{
    const std::string source = folder_ / "out/REPORT.PRN";
    test::WriteFile(source, VictimText);
    bool asked = false;
    const auto failure = WriteAndCommit(
        output_, [&] { fs::create_hard_link(source, output_); },
        [&] {
            asked = true;
            throw EInOutError(5, "Output file would overwrite the source");
        });
    EXPECT_TRUE(asked);
    ASSERT_TRUE(failure);
    EXPECT_STREQ(failure->what(), "Output file would overwrite the source");
    EXPECT_EQ(test::ReadFile(source), VictimText);
    EXPECT_EQ(NamesIn(folder_ / "out"), (std::set<std::string>{"REPORT.PRN", "REPORT_c.PRN"}));
}

} // namespace
} // namespace kirilon
