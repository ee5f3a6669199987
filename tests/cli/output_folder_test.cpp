// -o: the copies go into a folder of their own under their sources' names,
// each folder walked mirrored beneath it, the folders made there never
// through a link, nothing written beside the sources, and no copy converted
// again wherever the output folder lies.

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

namespace fs = std::filesystem;

constexpr std::size_t SourceLength = 300;

const Bytes &Source()
{
    static const Bytes source = SampleReport(SourceLength);
    return source;
}

const Bytes &Copy()
{
    static const Bytes copy = ConvertByteByByte(Source(), true);
    return copy;
}

// The files of a tree with their contents, folders left out.
std::set<std::pair<std::string, Bytes>> FilesOf(const std::string &folder)
{
    std::set<std::pair<std::string, Bytes>> files;
    for (const auto &entry : TreeOf(folder)) {
        if (fs::is_regular_file(fs::symlink_status(folder + "/" + entry.first)))
            files.insert(entry);
    }
    return files;
}

void MakeSources(const TemporaryFolder &root, const std::vector<std::string> &sources)
{
    for (const std::string &source : sources) {
        fs::create_directories(fs::path(root / source).parent_path());
        WriteFile(root / source, Source());
    }
}

struct OutputFolderCase {
    const char *name;
    std::vector<std::string> sources;    // made first, relative to the run's folder
    std::vector<std::string> arguments;
    std::vector<std::string> copies;     // the converted copies the run leaves, and no other file
    int exitStatus = 0;
    std::vector<std::string> failures = {}; // standard error's lines
};

class OutputFolder : public testing::TestWithParam<OutputFolderCase> {};

// Run twice, the second run over the first one's copies: the same lines and
// the same tree, so that no copy was taken for a source.
TEST_P(OutputFolder, MirrorsTheSourcesAndConvertsNoCopyAgain)
{
    TemporaryFolder root;
    MakeSources(root, GetParam().sources);
    std::set<std::pair<std::string, Bytes>> expected;
    for (const std::string &source : GetParam().sources)
        expected.insert({source, Source()});
    for (const std::string &copy : GetParam().copies)
        expected.insert({copy, Copy()});

    const CommandResult first = RunConverter(GetParam().arguments, {.folder = root.Path()});
    EXPECT_EQ(first.exitStatus, GetParam().exitStatus) << first.err;
    EXPECT_EQ(LinesOf(first.err), GetParam().failures);
    EXPECT_EQ(FilesOf(root.Path()), expected);

    const CommandResult second = RunConverter(GetParam().arguments, {.folder = root.Path()});
    EXPECT_EQ(second.exitStatus, first.exitStatus) << second.err;
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(FilesOf(root.Path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, OutputFolder,
    testing::Values(
        OutputFolderCase {"NamedFilesOfSeveralFolders", {"a/X.PRN", "b/c/Y.PRN"},
                          {"-o", "out", "a/X.PRN", "b/c/Y.PRN"}, {"out/X.PRN", "out/Y.PRN"}},
        OutputFolderCase {"NestedTreesAndAFile",
                          {"d/A.PRN", "d/s/B.PRN", "d/s/t/C.PRN", "e/D.PRN", "e/f/E.PRN", "g/F.PRN"},
                          {"-r", "--output-dir", "out", "d", "e/f/", "g/F.PRN"},
                          {"out/d/A.PRN", "out/d/s/B.PRN", "out/d/s/t/C.PRN", "out/f/E.PRN", "out/F.PRN"}},
        // Deeper than the walk keeps folders open: the mirrors it let go of
        // are opened again on its way back up.
        OutputFolderCase {"DeeperThanTheFoldersKeptOpen",
                          {"d/a/b/c/d/e/f/g/h/i/j/k/Z.PRN", "d/a/z/W.PRN", "d/a/b/y/V.PRN"},
                          {"-r", "-o", "out", "d"},
                          {"out/d/a/b/c/d/e/f/g/h/i/j/k/Z.PRN", "out/d/a/z/W.PRN", "out/d/a/b/y/V.PRN"}},
        OutputFolderCase {"DotGoesIntoTheFolderItself", {"d/A.PRN", "d/s/B.PRN"}, {"-r", "-o", "out", "d/."},
                          {"out/A.PRN", "out/s/B.PRN"}},
        OutputFolderCase {"MadeWithTheFoldersAboveIt", {"d/A.PRN"}, {"-r", "-o", "x/y/out", "d"},
                          {"x/y/out/d/A.PRN"}},
        // No _c copies are made, so a _c name is a file like any other
        // (named after the walk found it, it is a file named twice).
        OutputFolderCase {"CopyNamesAreFiles", {"d/A.PRN", "d/A_c.PRN", "e/B_c.PRN"},
                          {"-r", "-o", "out", "d", "d/A_c.PRN", "e/B_c.PRN"},
                          {"out/d/A.PRN", "out/d/A_c.PRN", "out/B_c.PRN"}},
        OutputFolderCase {"OutputFolderInsideTheTreeWalked", {"d/A.PRN", "d/s/B.PRN"}, {"-r", "-o", "d/out", "d"},
                          {"d/out/d/A.PRN", "d/out/d/s/B.PRN"}},
        OutputFolderCase {"OutputFolderDeepInsideTheTreeWalked", {"d/A.PRN", "d/s/B.PRN"},
                          {"-r", "-o", "d/s/out", "d"}, {"d/s/out/d/A.PRN", "d/s/out/d/s/B.PRN"}},
        OutputFolderCase {"TheOutputFolderWalked", {"out/A.PRN"}, {"-r", "-o", "out", "out"}, {"out/out/A.PRN"}},
        OutputFolderCase {"TheOutputFolderWalkedAfterATree", {"d/A.PRN", "out/B.PRN"},
                          {"-r", "-o", "out", "d", "out"}, {"out/d/A.PRN", "out/out/B.PRN"}},
        OutputFolderCase {"ASourceThatIsItsOwnCopy", {"out/A.PRN", "B.PRN"}, {"-o", "out", "out/A.PRN", "B.PRN"},
                          {"out/B.PRN"}, 1, {"out/A.PRN: Output file would overwrite the source."}},
        OutputFolderCase {"AFolderMirroredOntoItself", {"out/d/A.PRN"}, {"-r", "-o", "out", "out/d"}, {}, 1,
                          {"out/d: The output folder would be this folder itself."}},
        OutputFolderCase {"TwoSourcesOfOneName", {"a/X.PRN", "b/X.PRN"}, {"-o", "out", "a/X.PRN", "b/X.PRN"},
                          {"out/X.PRN"}, 1, {"b/X.PRN: Another file of the run is copied under the same name."}}),
    [](const testing::TestParamInfo<OutputFolderCase> &info) { return info.param.name; });

// Each line names the copy where it went.
TEST(OutputFolderLines, NameTheCopies)
{
    TemporaryFolder root;
    MakeSources(root, {"d/A.PRN", "d/s/B.PRN", "C.PRN"});
    const CommandResult result = RunConverter({"-j", "1", "-r", "-o", "out", "d", "C.PRN"}, {.folder = root.Path()});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(LinesOf(result.out), (std::vector<std::string> {"d/A.PRN -> out/d/A.PRN", "d/s/B.PRN -> out/d/s/B.PRN",
                                                               "C.PRN -> out/C.PRN", "3 converted, 0 failed, 0 skipped"}));
}

// An archive nobody may write: the copies are made, the tree is left as it
// was. Root writes anywhere: the command then runs without the capability
// that allows it.
TEST(OutputFolderOfAReadOnlyTree, WritesNothingIntoTheTree)
{
    TemporaryFolder root;
    MakeSources(root, {"archive/A.PRN", "archive/s/B.PRN"});
    for (const char *file : {"archive/A.PRN", "archive/s/B.PRN"})
        fs::permissions(root / file, fs::perms::owner_read | fs::perms::group_read);
    for (const char *folder : {"archive/s", "archive"})
        fs::permissions(root / folder, fs::perms::owner_read | fs::perms::owner_exec);
    const auto before = TreeOf(root / "archive");
    const std::vector<std::string> arguments = {"-r", "-o", root / "out", root / "archive"};
    std::vector<std::string> unprivileged = {"--bounding-set", "-dac_override,-dac_read_search", KIRILON_CONVERT_PATH};
    unprivileged.insert(unprivileged.end(), arguments.begin(), arguments.end());
    const CommandResult result =
        ::geteuid() == 0 ? RunProgram("/usr/bin/setpriv", unprivileged) : RunConverter(arguments);
    const bool writable = ::access((root / "archive").c_str(), W_OK) == 0;
    for (const char *folder : {"archive", "archive/s"})
        fs::permissions(root / folder, fs::perms::owner_all);

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(TreeOf(root / "archive"), before);
    EXPECT_TRUE(ReadFile(root / "out/archive/s/B.PRN") == Copy());
    // The copy is no more open than its source; the folder made no more than its source folder.
    EXPECT_EQ(fs::status(root / "out/archive/A.PRN").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::status(root / "out/archive/s").permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    EXPECT_FALSE(writable && ::geteuid() != 0) << "the tree was writable: the test shows nothing";
}

struct PlantedCase {
    const char *name;
    const char *link;       // in the output folder, to the victim's folder or file
    bool toFolder;
    const char *failure;
};

class OutputFolderLink : public testing::TestWithParam<PlantedCase> {};

// Whoever may write the output folder could point a part of it anywhere:
// nothing is written through the link, what it leads to stays as it was,
// and the rest is converted.
TEST_P(OutputFolderLink, IsRefusedAndNothingIsWrittenThroughIt)
{
    TemporaryFolder root;
    MakeSources(root, {"d/A.PRN", "d/s/B.PRN", "e/C.PRN"});
    fs::create_directories(root / "victim");
    WriteFile(root / "victim/B.PRN", BytesOf("the victim's own text\n"));
    fs::create_directories(root / "out/d");
    fs::create_symlink(GetParam().toFolder ? root / "victim" : root / "victim/B.PRN", root / GetParam().link);
    const auto victim = TreeOf(root / "victim");

    const CommandResult result = RunConverter({"-j", "1", "-r", "-o", "out", "d", "e"}, {.folder = root.Path()});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(LinesOf(result.err), std::vector<std::string> {GetParam().failure});
    EXPECT_EQ(TreeOf(root / "victim"), victim);
    EXPECT_TRUE(fs::is_symlink(root / GetParam().link));
    EXPECT_TRUE(ReadFile(root / "out/e/C.PRN") == Copy());
}

INSTANTIATE_TEST_SUITE_P(
    Planted, OutputFolderLink,
    testing::Values(PlantedCase {"AsAFolder", "out/d/s", true, "out/d/s: File access denied."},
                    PlantedCase {"AsACopy", "out/d/s", false, "out/d/s: File access denied."},
                    PlantedCase {"AtACopysName", "out/d/A.PRN", false, "d/A.PRN: File access denied."}),
    [](const testing::TestParamInfo<PlantedCase> &info) { return info.param.name; });

} // namespace
} // namespace kirilon::test
