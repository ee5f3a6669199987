// The whole output of the command: a hidden file beside the output that
// takes its name only when complete, and leaves nothing when it is not.
#include "read_only_file.h"
#include "test_files.h"
#include "io/in_out_error.h"
#include "io/temporary_files.h"
#include "io/temporary_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>

namespace kirilon {
namespace {

using test::Bytes;
using test::BytesOf;

// The names in `folder`, hidden ones included.
std::set<std::string> NamesIn(const std::string &folder)
{
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(test::NativePath(folder)))
        names.insert(entry.path().filename().string());
    return names;
}

// A short write fails here as well as a reported failure, so the callers can compare whole
// contents afterwards.
void WriteAll(PlatformFile &file, const Bytes &bytes)
{
    const auto written = file.Write(std::span<const std::uint8_t>(bytes));
    ASSERT_FALSE(written.failure);
    ASSERT_EQ(written.written, bytes.size());
}

TEST(TemporaryOutput, TakesTheOutputsNameOnlyWhenCommitted)
{
    test::TemporaryFolder folder;
    const std::string output = folder / "REPORT_c.PRN";
    test::WriteFile(output, BytesOf("old"));
    {
        // The order is take the file, write, close, commit. Until the commit the old output must
        // still read "old".
        TemporaryOutput replacement(output);
        PlatformFile file = replacement.TakeFile();
        WriteAll(file, BytesOf("new copy"));
        EXPECT_EQ(test::ReadFile(output), BytesOf("old"));
        const std::set<std::string> during = NamesIn(folder.Path());
        ASSERT_EQ(during.size(), 2u);
        // The set is sorted and "." comes before "R", so the first of the two names is the
        // temporary one.
        const std::string hidden = *during.begin();
        EXPECT_TRUE(hidden.starts_with(".REPORT_c.PRN.kirilon-")) << hidden;
        file.Close();
        replacement.Commit();
    }
    EXPECT_EQ(test::ReadFile(output), BytesOf("new copy"));
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"REPORT_c.PRN"});
}

TEST(TemporaryOutput, LeavesNothingAndTheOldOutputWhenNotCommitted)
{
    test::TemporaryFolder folder;
    const std::string output = folder / "REPORT_c.PRN";
    test::WriteFile(output, BytesOf("old"));
    {
        // Leaving the block without Commit is the case under test. Locals go in reverse order, so
        // the file is destroyed before the replacement that has to clear up after it.
        TemporaryOutput replacement(output);
        PlatformFile file = replacement.TakeFile();
        WriteAll(file, BytesOf("half a co"));
    }
    EXPECT_EQ(test::ReadFile(output), BytesOf("old"));
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"REPORT_c.PRN"});
}

TEST(TemporaryOutput, AReadOnlyOutputIsRefusedAndKept)
{
    test::TemporaryFolder folder;
    const std::string output = folder / "REPORT_c.PRN";
    test::WriteFile(output, BytesOf("old"));
    // Declared after the folder, so it is destroyed before the folder is removed. Where the
    // protection cannot be had, Active is false and the test is skipped.
    const test::ReadOnlyFile locked(output);
    if (!locked.Active())
        GTEST_SKIP() << locked.WhyNot();
    try {
        // The refusal must come from the constructor, before a single byte of the copy is written.
        TemporaryOutput replacement(output);
        ADD_FAILURE() << "a read-only output was taken";
    } catch (const EInOutError &failure) {
        EXPECT_EQ(failure.Code(), 5);
        EXPECT_STREQ(failure.what(), "File access denied");
    }
    EXPECT_EQ(test::ReadFile(output), BytesOf("old"));
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"REPORT_c.PRN"});
}

TEST(TemporaryOutput, AMissingFolderIsAnInvalidFilename)
{
    test::TemporaryFolder folder;
    try {
        // The missing folder decides the code: 3, an invalid filename, and not 2, a file not
        // found.
        TemporaryOutput replacement(folder / "gone/REPORT_c.PRN");
        ADD_FAILURE() << "made a file in a missing folder";
    } catch (const EInOutError &failure) {
        EXPECT_EQ(failure.Code(), 3);
    }
}

TEST(TemporaryOutputName, IsHiddenBesideTheOutputAndNeverTooLong)
{
    const std::string name = TemporaryOutput::TemporaryNameFor("dir/sub/REPORT_c.PRN", 0);
    EXPECT_TRUE(name.starts_with("dir/sub/.REPORT_c.PRN.kirilon-")) << name;
    // The dot goes before the file name, not before the path, and eight characters follow the last
    // hyphen.
    EXPECT_EQ(name.size(), std::string("dir/sub/.REPORT_c.PRN.kirilon-").size() + 8);
    // The same arguments must give another name, so the ending cannot depend on them alone.
    EXPECT_NE(TemporaryOutput::TemporaryNameFor("dir/sub/REPORT_c.PRN", 0), name);

    // 120 two-byte letters: the name is cut at a letter's start, within 255 bytes.
    std::string longName;
    // That is 240 bytes. With the dot, the 9 bytes of ".kirilon-" and the 8 of the ending it would
    // come to 258, over the limit of 255.
    for (int i = 0; i < 120; ++i)
        longName += "Ж";
    const std::string cut = TemporaryOutput::TemporaryNameFor("d/" + longName, 0);
    const std::string file = cut.substr(2);
    EXPECT_LE(file.size(), 255u);
    // Built in steps: g++ 12 warns falsely on "." + string + "...".
    std::string start = ".";
    // The name is cut to 200 bytes, exactly 100 letters, which gives 1 + 200 + 9 + 8 = 218 bytes
    // in all.
    start += longName.substr(0, 200);
    start += ".kirilon-";
    EXPECT_TRUE(file.starts_with(start)) << file;
}

} // namespace
} // namespace kirilon
