/*
 * Builds folder trees on disk, runs the converter over them with -r and compares its printed
 * lines, counts and exit status, and the files it leaves, with what the tests work out themselves.
 * The FolderWalk fixture makes one tree of files, links and a pipe, which the mask tests and the
 * repeated run share; the other tests build their own. Those cover unreadable folders, the order
 * of lines under different -j values, and a _c copy named before its source is found. Permissions
 * are taken away only once a folder is filled, and given back before its contents are checked.
 */
#include "cli_test_files.h"
#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kirilon::test {
namespace {

namespace fs = std::filesystem;

// "ОТЧЕТ.ПРН" as a DOS disk stores it, in code page 866, and its output name.
const std::string DosName = "\x8e\x92\x97\x85\x92.\x8f\x90\x8d";
const std::string DosOutputName = "\x8e\x92\x97\x85\x92_c.\x8f\x90\x8d";

// A tree with every kind of entry a walk meets, under the name "tree" in a
// folder the command runs in.
class FolderWalk : public testing::Test {
protected:
    // Link targets are relative to the folder holding the link: "REPORT.PRN" is the file in tree,
    // and ".." in sub/loop is tree itself, which makes a cycle.
    void SetUp() override
    {
        for (const char *name : {"REPORT.PRN", "lower.prn", "Mixed.Prn", "notes.txt", "A.PRN", "A_c.PRN", "noext",
                                 ".hidden.prn", ".hidden/H.PRN", "sub/deep/X.PRN", "sub/Y.PRN", "sub/Y.TXT"}) {
            fs::create_directories(fs::path(Tree(name)).parent_path());
            WriteFile(Tree(name), SampleReport(700));
        }
        WriteFile(Tree(DosName), SampleReport(300));
        fs::create_symlink("REPORT.PRN", Tree("link.prn"));
        // Opening a pipe to read normally blocks until a writer comes, so a walk that took this
        // for a file could hang.
        ASSERT_EQ(::mkfifo(Tree("fifo").c_str(), 0600), 0);
        fs::create_symlink("fifo", Tree("pipe.prn"));
        fs::create_symlink("/dev/null", Tree("device.prn"));
        fs::create_symlink("gone.prn", Tree("dangling.prn"));
        fs::create_symlink("..", Tree("sub/loop"));
        // A folder behind a name that matches *.prn: the walk has to go by what the link leads to,
        // not by its name.
        fs::create_symlink("sub", Tree("linked.prn"));
    }

    std::string Tree(const std::string &name) const { return root_ / ("tree/" + name); }

    // Runs inside root_ and passes the relative "tree", so the printed paths start with "tree/"
    // and not with the temporary folder's path.
    CommandResult Run(std::vector<std::string> options) const
    {
        options.insert(options.end(), {"-r", "tree"});
        return RunConverter(options, {.folder = root_.Path()});
    }

    TemporaryFolder root_;
};

// Builds the expected lines. The dot is sought after the last slash, so that a dot in a folder's
// name doesn't count: in "sub/deep/X.PRN" the slash is at 8 and the dot at 10, which gives
// "sub/deep/X_c.PRN". Without a slash, npos + 1 wraps to 0 and the search covers the whole name;
// without a dot, "noext" becomes "noext_c".
std::vector<std::string> ConvertedLines(const std::vector<std::string> &names)
{
    std::vector<std::string> lines;
    for (const std::string &name : names) {
        if (name.front() == '@') {
            lines.push_back("tree/" + name.substr(1) + ": not converted: symbolic link");
            continue;
        }
        const auto dot = name.find('.', name.find_last_of('/') + 1);
        const std::string output = dot == std::string::npos ? name + "_c" : name.substr(0, dot) + "_c" + name.substr(dot);
        lines.push_back("tree/" + name + " -> tree/" + output);
    }
    return lines;
}

struct MaskCase {
    const char *name;
    std::vector<std::string> options;
    // In the order the lines come; "@name" is a link left as it is.
    std::vector<std::string> lines;
    // A_c.PRN counts here when the mask matches it; hidden entries, the pipe and the device don't
    // count.
    int skipped;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one from FolderWalk.
class FolderWalkMask : public FolderWalk, public testing::WithParamInterface<MaskCase> {};

// Hidden entries and links to anything but a regular file or a folder never
// show up; links to files and to folders (the loop among them) are named and
// not followed; the _c sibling is skipped.
TEST_P(FolderWalkMask, ConvertsTheMatchingFilesInNameOrder)
{
    const MaskCase &given = GetParam();
    const CommandResult result = Run(given.options);

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    std::vector<std::string> expected = ConvertedLines(given.lines);
    // Links have lines of their own but aren't conversions, so the summary counts them apart.
    // Default lists nine names, three of them links: 6 converted.
    const auto links = std::count_if(given.lines.begin(), given.lines.end(),
                                     [](const std::string &name) { return name.front() == '@'; });
    const auto converted = static_cast<std::ptrdiff_t>(given.lines.size()) - links;
    // The fixed plural holds because every case here expects two or three links.
    expected.push_back(std::to_string(converted) + " converted, 0 failed, " + std::to_string(given.skipped) +
                       " skipped, " + std::to_string(links) + " symbolic links not followed");
    EXPECT_EQ(LinesOf(result.out), expected);
    for (const std::string &name : given.lines) {
        if (name.front() == '@')
            continue;
        const std::string line = ConvertedLines({name}).front();
        // Takes the output path from the expected line, past the four characters of " -> ".
        const std::string output = line.substr(line.find(" -> ") + 4);
        EXPECT_TRUE(ReadFile(root_ / output) == ConvertByteByByte(ReadFile(Tree(name)), true)) << output;
    }
    EXPECT_FALSE(FileExists(Tree("link_c.prn")));
}

// Within a folder, files come first in byte order, capitals before small letters and the code page
// 866 name last; then subfolders and links to folders. So sub/Y.PRN precedes sub/deep/X.PRN. The
// mask applies to link.prn, a link to a file, but not to links to folders: linked.prn and sub/loop
// are listed even when nothing matches.
INSTANTIATE_TEST_SUITE_P(
    Masks, FolderWalkMask,
    testing::Values(
        MaskCase{"Default",
                 {},
                 {"A.PRN", "Mixed.Prn", "REPORT.PRN", "@link.prn", "lower.prn", "@linked.prn", "sub/Y.PRN",
                  "sub/deep/X.PRN", "@sub/loop"},
                 1},
        MaskCase{"CaseIgnored",
                 {"--mask", "*.PRN"},
                 {"A.PRN", "Mixed.Prn", "REPORT.PRN", "@link.prn", "lower.prn", "@linked.prn", "sub/Y.PRN",
                  "sub/deep/X.PRN", "@sub/loop"},
                 1},
        MaskCase{"SeveralPatternsAndCyrillicCase",
                 {"--mask", "*.TXT;*.прн"},
                 {"notes.txt", DosName, "@linked.prn", "sub/Y.TXT", "@sub/loop"},
                 0},
        MaskCase{"EveryName",
                 {"--mask", "*.*"},
                 {"A.PRN", "Mixed.Prn", "REPORT.PRN", "@link.prn", "lower.prn", "noext", "notes.txt", DosName,
                  "@linked.prn", "sub/Y.PRN", "sub/Y.TXT", "sub/deep/X.PRN", "@sub/loop"},
                 1},
        MaskCase{"OnlyTheSiblingPair", {"--mask", "a*"}, {"A.PRN", "@linked.prn", "@sub/loop"}, 1},
        MaskCase{"NothingMatches", {"--mask", "*.doc"}, {"@linked.prn", "@sub/loop"}, 0}),
    [](const testing::TestParamInfo<MaskCase> &info) { return info.param.name; });

// The mask is given in small letters, while the name on disk is in code page 866 capitals. The
// output must keep those bytes, not a re-encoded form.
TEST_F(FolderWalk, ShowsRawNameBytesAndWritesTheOutputUnderTheRawName)
{
    const CommandResult result = Run({"--mask", "*.прн"});
    EXPECT_EQ(LinesOf(result.out).front(), "tree/" + DosName + " -> tree/" + DosOutputName);
    EXPECT_TRUE(FileExists(Tree(DosOutputName)));
}

TEST_F(FolderWalk, SecondRunConvertsNothingNew)
{
    const CommandResult first = Run({"--mask", "*.*"});
    // Taken between the runs, since the second run writes to the same outputs.
    const auto treeAfterFirst = TreeOf(root_.Path());
    const CommandResult second = Run({"--mask", "*.*"});

    EXPECT_EQ(second.exitStatus, 0);
    EXPECT_EQ(TreeOf(root_.Path()), treeAfterFirst);
    std::vector<std::string> firstLines = LinesOf(first.out);
    std::vector<std::string> secondLines = LinesOf(second.out);
    EXPECT_EQ(firstLines.back(), "10 converted, 0 failed, 1 skipped, 3 symbolic links not followed");
    // The first run adds nine new _c files and overwrites A_c.PRN, so the second meets ten copies
    // to skip and the same ten sources.
    EXPECT_EQ(secondLines.back(), "10 converted, 0 failed, 10 skipped, 3 symbolic links not followed");
    // The summaries differ in the skipped count, so they come off before the remaining lines are
    // compared.
    firstLines.pop_back();
    secondLines.pop_back();
    EXPECT_EQ(secondLines, firstLines);
    for (const auto &[path, content] : treeAfterFirst)
        EXPECT_EQ(path.find("_c_c"), std::string::npos) << path;
}

// A folder the walk cannot read is one failure line; the rest is converted.
TEST(FolderWalkFailure, UnreadableFolderIsOneFailureLine)
{
    TemporaryFolder root;
    fs::create_directories(root / "tree/locked");
    WriteFile(root / "tree/locked/inside.prn", SampleReport(100));
    WriteFile(root / "tree/z.prn", SampleReport(100));
    fs::permissions(root / "tree/locked", fs::perms::none);
    // Root reads any folder: the command then runs without the capabilities that allow it.
    const std::vector<std::string> command = {KIRILON_CONVERT_PATH, "-r", "tree"};
    // For root, an exec grants capabilities only within the bounding set. Dropping these two there
    // makes the converter obey the folder's permissions like any other user.
    const CommandResult result =
        ::geteuid() == 0
            ? RunProgram("/usr/bin/setpriv", {"--bounding-set", "-dac_override,-dac_read_search", command[0],
                                              command[1], command[2]},
                         {.folder = root.Path()})
            : RunConverter({command[1], command[2]}, {.folder = root.Path()});
    // Must come before the FileExists check: an ordinary user can't look up names in a locked
    // folder, so a file inside would seem absent.
    fs::permissions(root / "tree/locked", fs::perms::owner_all);

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "tree/locked: File access denied.\n");
    EXPECT_EQ(LinesOf(result.out),
              (std::vector<std::string>{"tree/z.prn -> tree/z_c.prn", "1 converted, 1 failed, 0 skipped"}));
    EXPECT_FALSE(FileExists(root / "tree/locked/inside_c.prn"));
}

} // namespace
} // namespace kirilon::test

namespace kirilon::test {
namespace {

// Files run while the walk goes on: a folder that cannot be read halfway
// through is one failure line in its place, the folders before and after it
// are converted, and the lines keep the walk's order.
class FolderWalkStreaming : public testing::TestWithParam<const char *> {};

// Folder b sorts between a and c, so its failure falls in the middle of the walk.
TEST_P(FolderWalkStreaming, AnUnreadableFolderInTheMiddleIsOneFailureAndTheWalkGoesOn)
{
    TemporaryFolder root;
    std::vector<std::string> expected;
    for (const char *folder : {"a", "c", "c/deeper"}) {
        fs::create_directories(root / ("tree/" + std::string(folder)));
        for (int index = 0; index < 150; ++index) {
            std::string name = std::string(folder) + "/r";
            // Counting from 1000 keeps each number at four digits, r1000 to r1149, so name order
            // is also the order in which the expected lines are added.
            name += std::to_string(1000 + index);
            WriteFile(root / ("tree/" + name + ".prn"), SampleReport(40));
            expected.push_back("tree/" + name + ".prn -> tree/" + name + "_c.prn");
        }
    }
    fs::create_directories(root / "tree/b");
    WriteFile(root / "tree/b/inside.prn", SampleReport(40));
    fs::permissions(root / "tree/b", fs::perms::none);
    const std::vector<std::string> command = {KIRILON_CONVERT_PATH, "-j", GetParam(), "-r", "tree"};
    const CommandResult result =
        ::geteuid() == 0
            ? RunProgram("/usr/bin/setpriv", {"--bounding-set", "-dac_override,-dac_read_search", command[0],
                                              command[1], command[2], command[3], command[4]},
                         {.folder = root.Path()})
            : RunConverter({command[1], command[2], command[3], command[4]}, {.folder = root.Path()});
    fs::permissions(root / "tree/b", fs::perms::owner_all);

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "tree/b: File access denied.\n");
    expected.push_back("450 converted, 1 failed, 0 skipped");
    // Three folders of 150 files give the 450 lines before the summary; b shows up only in
    // standard error and the failed count.
    EXPECT_EQ(LinesOf(result.out), expected);
    EXPECT_FALSE(FileExists(root / "tree/b/inside_c.prn"));
    // The last file of the last folder, well after the failure, is converted in full.
    EXPECT_TRUE(ReadFile(root / "tree/c/deeper/r1149_c.prn") == ConvertByteByByte(SampleReport(40), true));
}

// The same expected order is checked with -j 1 and -j 8, so more jobs must not reorder the lines.
INSTANTIATE_TEST_SUITE_P(Jobs, FolderWalkStreaming, testing::Values("1", "8"));

// The walk finds a source after its _c sibling was named: the named copy is
// still the output of a file of the run, and skipped, as is the one the walk
// finds beside its source.
TEST(FolderWalkSibling, ANamedCopyWhoseSourceTheWalkFindsLaterIsSkipped)
{
    TemporaryFolder root;
    fs::create_directories(root / "tree/sub");
    WriteFile(root / "tree/sub/X.prn", SampleReport(300));
    WriteFile(root / "tree/sub/X_c.prn", SampleReport(200));
    // The copy is made from 200 bytes and the source from 300, so the checks at the end can tell a
    // fresh output from the old file.
    const Bytes olderCopy = ReadFile(root / "tree/sub/X_c.prn");

    // The copy is named ahead of the tree, so it comes up before X.prn is known. It is met again
    // in the walk, hence 2 skipped for one file.
    const CommandResult result = RunConverter({"-r", "tree/sub/X_c.prn", "tree"}, {.folder = root.Path()});

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(LinesOf(result.out), (std::vector<std::string>{"tree/sub/X.prn -> tree/sub/X_c.prn",
                                                             "1 converted, 0 failed, 2 skipped"}));
    // This is the name the copy's own output would get if it were taken as a source.
    EXPECT_FALSE(FileExists(root / "tree/sub/X_c_c.prn"));
    EXPECT_TRUE(ReadFile(root / "tree/sub/X_c.prn") == ConvertByteByByte(SampleReport(300), true));
    EXPECT_FALSE(ReadFile(root / "tree/sub/X_c.prn") == olderCopy);
}

} // namespace
} // namespace kirilon::test
