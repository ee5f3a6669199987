/*
 * Runs the command on a real folder tree under Windows and checks its exit status, its lines and
 * the copies it leaves. The fixture writes the tree, marks some entries hidden or system, and
 * starts the command in the folder above, so printed names begin with "tree". Expected bytes come
 * from ConvertByteByByte in the test's own process. Paths are built here with "/", while the
 * output must show "\".
 */
#include "cli_test_files.h"
#include "command_run.h"
#include "test_files.h"
#include "io/wide_path_win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <windows.h>

namespace kirilon::test {
namespace {

namespace fs = std::filesystem;

// Spelled as bytes, the names are UTF-8 whatever character set the compiler assumes for the
// source.
const std::string Report = "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.\xD0\x9F\xD0\xA0\xD0\x9D";          // Отчёт.ПРН
const std::string ReportOutput = "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82_c.\xD0\x9F\xD0\xA0\xD0\x9D"; // Отчёт_c.ПРН
const std::string SmallPrn = "*.\xD0\xBF\xD1\x80\xD0\xBD";                                              // *.прн

// SetFileAttributesW replaces the whole set, so the new bits are joined to those the file already
// has. The file must exist by then.
void AddAttributes(const std::string &path, DWORD added)
{
    const std::wstring widePath = WideFromUtf8(path);
    ASSERT_TRUE(::SetFileAttributesW(widePath.c_str(), ::GetFileAttributesW(widePath.c_str()) | added));
}

// A tree with what a Windows walk meets, under "tree" in the folder the
// command runs in. Names are UTF-8, as the command gets and prints them.
class WinFolderWalk : public testing::Test {
protected:
    void SetUp() override
    {
        // The elements of a braced list in a range loop must share one type, so Report goes in as
        // a C string like the literals.
        for (const std::string name : {"REPORT.PRN", "lower.prn", "Mixed.Prn", "notes.txt", "A.PRN", "A_c.PRN",
                                       ".dotted.prn", "hidden.prn", "system.prn", "secret/H.PRN", "sub/deep/X.PRN",
                                       "sub/Y.PRN", Report.c_str()}) {
            fs::create_directories(NativePath(Tree(name)).parent_path());
            WriteFile(Tree(name), SampleReport(700));
        }
        AddAttributes(Tree("hidden.prn"), FILE_ATTRIBUTE_HIDDEN);
        AddAttributes(Tree("system.prn"), FILE_ATTRIBUTE_SYSTEM);
        // H.PRN itself carries no hidden bit: its folder's bit must be enough to leave it out.
        AddAttributes(Tree("secret"), FILE_ATTRIBUTE_HIDDEN);
    }

    std::string Tree(const std::string &name) const { return root_ / ("tree/" + name); }

    CommandResult Run(std::vector<std::string> options) const
    {
        options.insert(options.end(), {"-r", "tree"});
        return RunConverter(options, {.folder = root_.Path()});
    }

    TemporaryFolder root_;
};

// The walk joins names with "\"; hidden and system entries are left out, and
// a leading dot hides nothing.
TEST_F(WinFolderWalk, ConvertsTheVisibleMatchingFilesInNameOrder)
{
    const CommandResult result = Run({});

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    // Capitals sort before small letters by byte value: "Y" (0x59) precedes "d" (0x64). "_c" goes
    // in before the first dot, which in ".dotted.prn" is at position 0. The one skipped is
    // A_c.PRN, the output name of A.PRN; notes.txt, the Cyrillic name and the hidden entries are
    // not counted.
    EXPECT_EQ(LinesOf(result.out), (std::vector<std::string>{
                                       "tree\\.dotted.prn -> tree\\_c.dotted.prn",
                                       "tree\\A.PRN -> tree\\A_c.PRN",
                                       "tree\\Mixed.Prn -> tree\\Mixed_c.Prn",
                                       "tree\\REPORT.PRN -> tree\\REPORT_c.PRN",
                                       "tree\\lower.prn -> tree\\lower_c.prn",
                                       "tree\\sub\\Y.PRN -> tree\\sub\\Y_c.PRN",
                                       "tree\\sub\\deep\\X.PRN -> tree\\sub\\deep\\X_c.PRN",
                                       "7 converted, 0 failed, 1 skipped",
                                   }));
    EXPECT_TRUE(ReadFile(Tree("sub/deep/X_c.PRN")) == ConvertByteByByte(SampleReport(700), true));
    EXPECT_FALSE(FileExists(Tree("hidden_c.prn")));
    EXPECT_FALSE(FileExists(Tree("system_c.prn")));
    EXPECT_FALSE(FileExists(Tree("secret/H_c.PRN")));
}

// The mask comes through the wide command line, so its Cyrillic letters
// survive and match the name's capitals.
TEST_F(WinFolderWalk, MatchesACyrillicMaskAndWritesUnderTheUtf8Name)
{
    const CommandResult result = Run({"--mask", SmallPrn});

    EXPECT_EQ(result.exitStatus, 0);
    // A_c.PRN does not match this mask, so nothing is counted as skipped.
    EXPECT_EQ(LinesOf(result.out), (std::vector<std::string>{"tree\\" + Report + " -> tree\\" + ReportOutput,
                                                             "1 converted, 0 failed, 0 skipped"}));
    EXPECT_TRUE(ReadFile(Tree(ReportOutput)) == ConvertByteByByte(SampleReport(700), true));
}

TEST_F(WinFolderWalk, ConvertsAFileNamedInCyrillic)
{
    const CommandResult result = RunConverter({"tree\\" + Report}, {.folder = root_.Path()});

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(LinesOf(result.out).front(), "tree\\" + Report + " -> tree\\" + ReportOutput);
    EXPECT_TRUE(FileExists(Tree(ReportOutput)));
}

} // namespace
} // namespace kirilon::test
