// What --eol and --bom make of a copy and of the filter's output, and the
// conventions of the command line: -- and -V.

#include "cli_test_files.h"
#include "command_run.h"
#include "test_files.h"
#include "conversion/block_converter.h"
#include "run/conversion_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace kirilon::test {
namespace {

// A report whose line ends fall where blocks meet: a CR LF split by the edge
// of the first block, a CR alone at the edge of the second, an LF alone just
// before the third and a CR LF after it, and a CR as the very last byte.
Bytes ReportWithEdges(std::size_t length)
{
    Bytes report = SampleReport(length);
    const std::size_t block = ConversionBlockSize;
    // Offsets past the end are dropped, so the same edge list serves reports of 1000 bytes or
    // none.
    auto put = [&report](std::size_t at, std::uint8_t byte) {
        if (at < report.size())
            report[at] = byte;
    };
    put(block - 1, '\r');
    put(block, '\n');
    put(2 * block - 1, '\r');
    // An ordinary byte must follow the CR, or an LF that the sample happens to have there would
    // turn it into a CR LF pair.
    put(2 * block, 'x');
    // Likewise a byte that is no CR goes before the LF, which keeps that LF alone.
    put(3 * block - 2, 'a');
    put(3 * block - 1, '\n');
    put(3 * block + 1, '\r');
    put(3 * block + 2, '\n');
    // back() on an empty report would be undefined, and the empty cases do come through here.
    if (!report.empty())
        report.back() = '\r';
    return report;
}

// The same request is held twice: options is what the command line gets, conversion is what
// Expected() works from. A case only tests something when the two agree.
struct OutputFormCase {
    const char *name;
    std::vector<std::string> options;
    ConversionOptions conversion;
    std::size_t length;
};

// The copy the plain way: each byte converted, then the line ends rewritten
// on the whole text, the mark in front.
Bytes Expected(const Bytes &source, const ConversionOptions &options)
{
    // Line ends and the mark are left out of these options on purpose: they are applied below to
    // the whole text, where no block edge exists, so the result doesn't depend on how the program
    // handles its blocks.
    BlockConverter plain({.encoding = options.encoding, .collapseSpaces = options.collapseSpaces});
    Bytes converted(BlockConverter::OutputRoom(options.encoding, source.size()));
    // The buffer starts at the room the converter asks for and is cut to the count of bytes it
    // returns.
    converted.resize(plain.ConvertByteByByte(source, converted.data()));
    Bytes expected = WithLineEnds(converted, options.lineEnds);
    // The mark goes in last, after the line ends are done. With an empty source the expected copy
    // is just the three bytes EF BB BF.
    if (options.byteOrderMark)
        expected.insert(expected.begin(), {0xEF, 0xBB, 0xBF});
    return expected;
}

class OutputForm : public testing::TestWithParam<OutputFormCase> {};

// One source and one expected result serve two runs, first as a named file and then through
// standard input, so the file path and the filter can't drift apart.
TEST_P(OutputForm, TheCopyAndTheFilterHaveTheLineEndsAndMarkAskedFor)
{
    const OutputFormCase &given = GetParam();
    TemporaryFolder folder;
    const Bytes source = ReportWithEdges(given.length);
    WriteFile(folder / "REPORT.PRN", source);
    const Bytes expected = Expected(source, given.conversion);

    std::vector<std::string> arguments = given.options;
    arguments.push_back("--force");   // the sample's every byte value may look like another code page
    arguments.push_back("REPORT.PRN");
    const CommandResult files = RunConverter(arguments, {.folder = folder.Path()});
    EXPECT_EQ(files.exitStatus, 0) << files.err;
    EXPECT_TRUE(ReadFile(folder / "REPORT_c.PRN") == expected);

    // Only the path is swapped for "-"; the case's options and --force stay as they were. The
    // source goes in by its iterators, so zero bytes in it don't cut the input short.
    arguments.pop_back();
    arguments.emplace_back("-");
    const CommandResult filter =
        RunConverter(arguments, {.standardInput = std::string(source.begin(), source.end())});
    EXPECT_EQ(filter.exitStatus, 0) << filter.err;
    EXPECT_TRUE(BytesOf(filter.out) == expected);
}

// The 77 bytes past the third block leave room for the CR LF at offsets 1 and 2 of the fourth, and
// put the closing CR at offset 76, in a block that is not full.
constexpr std::size_t Blocks = 3 * ConversionBlockSize + 77;

// The cases also vary how a value is spelled: --eol=lf beside --eol lf, CRLF in capitals, unix and
// dos for the line ends, utf8 for utf-8. The last case gives no option at all, so its expected
// bytes come from the default ConversionOptions.
INSTANTIATE_TEST_SUITE_P(
    Options, OutputForm,
    testing::Values(
        OutputFormCase {"LfAcrossBlocks", {"--eol", "lf"}, {.lineEnds = LineEnds::Lf}, Blocks},
        OutputFormCase {"CrlfAcrossBlocks", {"--eol", "crlf"}, {.lineEnds = LineEnds::Crlf}, Blocks},
        OutputFormCase {"LfSpacesKept", {"--eol=lf", "-k"}, {.collapseSpaces = false, .lineEnds = LineEnds::Lf}, Blocks},
        OutputFormCase {"CrlfSpacesKept", {"-k", "--eol", "CRLF"}, {.collapseSpaces = false, .lineEnds = LineEnds::Crlf},
                        Blocks},
        OutputFormCase {"Utf8Lf", {"--to", "utf-8", "--eol", "unix"}, {.encoding = OutputEncoding::Utf8, .lineEnds = LineEnds::Lf},
                        Blocks},
        OutputFormCase {"Utf8Crlf", {"--to", "utf-8", "--eol", "dos", "-k"},
                        {.encoding = OutputEncoding::Utf8, .collapseSpaces = false, .lineEnds = LineEnds::Crlf}, Blocks},
        OutputFormCase {"LfOneBlock", {"--eol", "lf"}, {.lineEnds = LineEnds::Lf}, 1000},
        OutputFormCase {"LfEmpty", {"--eol", "lf"}, {.lineEnds = LineEnds::Lf}, 0},
        OutputFormCase {"Bom", {"--to", "utf-8", "--bom"}, {.encoding = OutputEncoding::Utf8, .byteOrderMark = true}, Blocks},
        OutputFormCase {"BomOfAnEmptyFile", {"--to", "utf-8", "--bom"},
                        {.encoding = OutputEncoding::Utf8, .byteOrderMark = true}, 0},
        OutputFormCase {"BomAndLf", {"--bom", "--eol", "lf", "--to", "utf8"},
                        {.encoding = OutputEncoding::Utf8, .lineEnds = LineEnds::Lf, .byteOrderMark = true}, 5000},
        OutputFormCase {"AsStoredByDefault", {}, {}, Blocks}),
    [](const testing::TestParamInfo<OutputFormCase> &info) { return info.param.name; });

struct UsageCase {
    const char *name;
    std::vector<std::string> arguments;
    // The text between the program's name and the line that starts with "Usage: ", without either.
    std::string message;
};

class OutputFormUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(OutputFormUsage, IsRefusedBeforeAnythingIsWritten)
{
    TemporaryFolder folder;
    WriteFile(folder / "A.PRN", SampleReport(100));
    std::vector<std::string> arguments = GetParam().arguments;
    // A valid file is named, so that the refusal can only come from the options and not from a
    // missing path.
    arguments.push_back("A.PRN");
    const CommandResult result = RunConverter(arguments, {.folder = folder.Path()});
    // Status 2 stands for a command line that is refused; a file that fails during a run gives 1.
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    // Built in steps: g++ 12 warns falsely on the sum of three strings.
    std::string start = "kirilon-convert: ";
    start += GetParam().message;
    start += "\nUsage: ";
    // Only the start is compared, so the wording of the usage text after "Usage: " can change
    // without touching these cases.
    EXPECT_TRUE(result.err.starts_with(start)) << result.err;
    EXPECT_FALSE(FileExists(folder / "A_c.PRN"));
}

// In the last case -- follows --bogus and A.PRN comes after it: what stands before -- is still
// read as an option and refused.
INSTANTIATE_TEST_SUITE_P(
    Options, OutputFormUsage,
    testing::Values(
        UsageCase {"BomWithoutUtf8", {"--bom"}, "--bom: a byte-order mark is for UTF-8 output only (--to utf-8)"},
        UsageCase {"BomWith1251", {"--to", "cp1251", "--bom"}, "--bom: a byte-order mark is for UTF-8 output only (--to utf-8)"},
        UsageCase {"UnknownLineEnd", {"--eol", "mac"}, "--eol: unknown line end mac; lf or crlf"},
        UsageCase {"MaskWithoutRecursion", {"--mask", "*.txt"},
                   "--mask chooses the files of folders walked with -r; a file named is converted whatever its name"},
        UsageCase {"AnOptionBeforeTheEndOfOptions", {"--bogus", "--"}, "unknown option: --bogus"}),
    [](const testing::TestParamInfo<UsageCase> &info) { return info.param.name; });

// After --, every argument is a path, one that looks like an option too.
struct EndOfOptionsCase {
    const char *name;
    std::vector<std::string> arguments;
    std::vector<std::string> converted;   // the copies made
};

class EndOfOptions : public testing::TestWithParam<EndOfOptionsCase> {};

TEST_P(EndOfOptions, TakesEveryArgumentAfterItAsAPath)
{
    TemporaryFolder folder;
    // All four files are there in every case, so a run that took an argument wrongly could convert
    // a file it was not given; the count of lines below would show it.
    for (const char *name : {"-a.prn", "-r", "--", "b.prn"})
        WriteFile(folder / name, SampleReport(200));
    const CommandResult result = RunConverter(GetParam().arguments, {.folder = folder.Path()});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    for (const std::string &copy : GetParam().converted)
        EXPECT_TRUE(ReadFile(folder / copy) == ConvertByteByByte(SampleReport(200), true)) << copy;
    // One line for each copy and one for the totals: PathsBeforeAndAfter makes two copies and so
    // prints three lines.
    EXPECT_EQ(LinesOf(result.out).size(), GetParam().converted.size() + 1) << result.out;
}

// The _c goes before the ending, as in -a.prn to -a_c.prn; a name without one gets it at the end,
// so -r becomes -r_c and -- becomes --_c.
INSTANTIATE_TEST_SUITE_P(
    Arguments, EndOfOptions,
    testing::Values(EndOfOptionsCase {"ADashName", {"--", "-a.prn"}, {"-a_c.prn"}},
                    EndOfOptionsCase {"AnOptionsName", {"--", "-r"}, {"-r_c"}},
                    EndOfOptionsCase {"ASecondEnd", {"--", "--"}, {"--_c"}},
                    EndOfOptionsCase {"OptionsBefore", {"-j", "1", "--", "b.prn"}, {"b_c.prn"}},
                    EndOfOptionsCase {"PathsBeforeAndAfter", {"b.prn", "--", "-a.prn"}, {"b_c.prn", "-a_c.prn"}}),
    [](const testing::TestParamInfo<EndOfOptionsCase> &info) { return info.param.name; });

// With nothing after it, -- leaves no path. The run is still refused with status 2, but for the
// missing PATH and not for -- itself.
TEST(EndOfOptionsAlone, IsNoUnknownOption)
{
    const CommandResult result = RunConverter({"--"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err.find("unknown option"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("PATH is required"), std::string::npos) << result.err;
}

// -p on every platform, the modification time as the standard library
// sees it (kept_dates_test.cpp has both times, to the nanosecond, on Linux).
TEST(Preserve, TheCopyIsDatedAsItsSource)
{
    TemporaryFolder folder;
    WriteFile(folder / "A.PRN", SampleReport(3 * ConversionBlockSize + 5));
    WriteFile(folder / "B.PRN", SampleReport(100));
    // 24 * 365 * 20 is 175,200 hours, twenty years of 365 days. The date is counted back from a
    // time the file system has already stored, in whole hours, so its fraction of a second is one
    // that can be stored and the checks below may ask for equality.
    const auto dated = std::filesystem::last_write_time(NativePath(folder / "B.PRN")) - std::chrono::hours(24 * 365 * 20);
    std::filesystem::last_write_time(NativePath(folder / "A.PRN"), dated);
    std::filesystem::last_write_time(NativePath(folder / "B.PRN"), dated);
    // -p stands before both paths and must hold for B.PRN after -- as well. The two lengths cover
    // a source of several blocks and a small one.
    const CommandResult result = RunConverter({"-p", "--force", "A.PRN", "--", "B.PRN"}, {.folder = folder.Path()});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(std::filesystem::last_write_time(NativePath(folder / "A_c.PRN")), dated);
    EXPECT_EQ(std::filesystem::last_write_time(NativePath(folder / "B_c.PRN")), dated);
}

TEST(ShortVersion, PrintsWhatVersionPrints)
{
    const CommandResult shortForm = RunConverter({"-V"});
    const CommandResult longForm = RunConverter({"--version"});
    EXPECT_EQ(shortForm.exitStatus, 0);
    EXPECT_EQ(shortForm.err, "");
    // Only the program's name is fixed here, so a new version number doesn't break the test;
    // comparing the two outputs covers the rest of the line.
    EXPECT_TRUE(shortForm.out.starts_with("kirilon-convert ")) << shortForm.out;
    EXPECT_EQ(shortForm.out, longForm.out);
}

} // namespace
} // namespace kirilon::test
