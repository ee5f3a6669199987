/*
 * Checks how the converter judges the encoding of its input and what it does with the verdict.
 * Most tests run it in a folder of small files in known encodings and compare its messages, exit
 * status and the files left behind. The same two reports serve throughout as input and expected
 * output, one being the conversion of the other. A plain run converts or declines, --force
 * converts in spite of the verdict, --check only prints it, and "-" applies the same rules to
 * standard input. The last tests choose the output encoding with --to.
 */
#include "cli_test_files.h"
#include "command_run.h"
#include "read_only_file.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace kirilon::test {
namespace {

// A short report in code page 866 ("Итого по складу" and a table row), the
// same after our conversion (its letters in 1251), and in UTF-8.
const std::string DosReport =
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\r\n"
    "\xBA \x88\xE2\xAE\xA3\xAE \xAF\xAE \xE1\xAA\xAB\xA0\xA4\xE3 1234 \xBA\r\n"
    "\xBA \x8F\xA5\xE2\xE0\xAE\xA2\xA0 \xA8 \x88\xA2\xA0\xAD\xAE\xA2 \xBA\r\n"
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\r\n";
// Only the letters differ from DosReport: the first one of the second line is 0x88 there and 0xC8
// here, while the frame bytes stay as they were. The tests expect this same result with and
// without -k, so a change to the frames here affects both.
const std::string WindowsReport =
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\r\n"
    "\xBA \xC8\xF2\xEE\xE3\xEE \xEF\xEE \xF1\xEA\xEB\xE0\xE4\xF3 1234 \xBA\r\n"
    "\xBA \xCF\xE5\xF2\xF0\xEE\xE2\xE0 \xE8 \xC8\xE2\xE0\xED\xEE\xE2 \xBA\r\n"
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\r\n";
// Written as letters, so its bytes are UTF-8 only if the compiler's execution character set is.
// The two reports are spelled out in bytes and do not depend on that.
const std::string Utf8Text = "Итого по складу: 1234, Петрова и Иванов\n";

// The folder is a member, and the test library makes a new fixture object for each test, so
// outputs of one test are never found by another.
class Archive : public testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(folder_ / "DOS.PRN", BytesOf(DosReport));
        WriteFile(folder_ / "OLD.PRN", BytesOf(WindowsReport));
        WriteFile(folder_ / "NEW.PRN", BytesOf(Utf8Text));
        // Only ASCII, which reads the same in 866, 1251 and UTF-8. It gives the verdict nothing to
        // go by, and such a file is converted, not declined.
        WriteFile(folder_ / "PLAIN.PRN", BytesOf("TOTAL 1234\r\n"));
    }

    // The folder is the working directory of the run, so the tests give bare file names and the
    // messages show them without a path.
    CommandResult Run(std::vector<std::string> arguments, const std::string &input = {})
    {
        return RunConverter(arguments, {.standardInput = input, .folder = folder_.Path()});
    }

    TemporaryFolder folder_;
};

// A file in another code page is left alone and counted on its own; that is no failure.
TEST_F(Archive, LeavesFilesInOtherCodePages)
{
    const CommandResult result = Run({"DOS.PRN", "OLD.PRN", "NEW.PRN", "PLAIN.PRN"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(LinesOf(result.out),
              (std::vector<std::string>{
                  "DOS.PRN -> DOS_c.PRN",
                  "OLD.PRN: not converted: looks like code page 1251, not 866 (--force converts it)",
                  "NEW.PRN: not converted: looks like UTF-8, not 866 (--force converts it)",
                  "PLAIN.PRN -> PLAIN_c.PRN",
                  "2 converted, 0 failed, 0 skipped, 2 not in code page 866",
              }));
    // This run has no -k, yet the frames are expected unchanged, as in WindowsReport.
    EXPECT_TRUE(ReadFile(folder_ / "DOS_c.PRN") == BytesOf(WindowsReport));
    EXPECT_FALSE(FileExists(folder_ / "OLD_c.PRN"));
    EXPECT_FALSE(FileExists(folder_ / "NEW_c.PRN"));
}

// What the walk puts between a folder and the names it finds there.
#ifdef _WIN32
constexpr char FolderSeparator = '\\';
#else
constexpr char FolderSeparator = '/';
#endif

// A file not converted leaves its output's name as it was, named or found
// by the walk: no output and no temporary file appear, and an output there
// already is not even looked at (a read-only one, which a look would refuse,
// gives no failure).
TEST(NotConverted, LeavesItsOutputsNameAsItWas)
{
    TemporaryFolder folder;
    // Whole reports are added until the text reaches 614,400 bytes, far more than the 64 KiB the
    // verdict looks at, so a large file too must be declined before any output is begun.
    std::string large;
    while (large.size() < 600 * 1024)
        large += WindowsReport;
    WriteFile(folder / "OLD.PRN", BytesOf(WindowsReport));
    WriteFile(folder / "LARGE.PRN", BytesOf(large));
    WriteFile(folder / "KEPT.PRN", BytesOf(WindowsReport));
    WriteFile(folder / "KEPT_c.PRN", BytesOf("old"));
    // Comes after the file is written, which the lock would prevent, and stays in scope for both
    // runs.
    const ReadOnlyFile locked(folder / "KEPT_c.PRN");
    // Where the file cannot be made read-only, a look at it would succeed and the test would prove
    // nothing, so it is skipped with the reason.
    if (!locked.Active())
        GTEST_SKIP() << locked.WhyNot();
    const auto before = TreeOf(folder.Path());

    // Both runs use the same folder. The first must leave it as it was, which the comparison at
    // the end of each round checks, so the second starts from the same files.
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"KEPT.PRN", "LARGE.PRN", "OLD.PRN"}, std::vector<std::string>{"-r", "."}}) {
        const CommandResult result = RunConverter(arguments, {.folder = folder.Path()});
        EXPECT_EQ(result.exitStatus, 0) << arguments.front();
        EXPECT_EQ(result.err, "");
        const bool walked = arguments.front() == "-r";
        const std::string prefix = walked ? std::string(".") + FolderSeparator : "";
        // The named files are given in alphabetical order, the order in which the walk reports
        // them, so one list serves both runs apart from the prefix and the skipped count.
        EXPECT_EQ(LinesOf(result.out),
                  (std::vector<std::string>{
                      prefix + "KEPT.PRN: not converted: looks like code page 1251, not 866 (--force converts it)",
                      prefix + "LARGE.PRN: not converted: looks like code page 1251, not 866 (--force converts it)",
                      prefix + "OLD.PRN: not converted: looks like code page 1251, not 866 (--force converts it)",
                      // The walk finds KEPT_c.PRN too: the output of another file.
                      std::string("0 converted, 0 failed, ") + (walked ? "1" : "0") +
                          " skipped, 3 not in code page 866",
                  }));
        EXPECT_EQ(TreeOf(folder.Path()), before);
    }
}

// Our own output whose source is gone is not converted a second time.
TEST_F(Archive, LeavesALoneConvertedCopy)
{
    // There is no REPORT.PRN, so this copy cannot be skipped as the output of another file, as
    // KEPT_c.PRN is. Its text is already in 1251.
    WriteFile(folder_ / "REPORT_c.PRN", BytesOf(WindowsReport));
    const CommandResult result = Run({"-r", "-q", "."});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(FileExists(folder_ / "REPORT_c_c.PRN"));
    // Shows that the walk did its work: with -q the output is empty either way.
    EXPECT_TRUE(FileExists(folder_ / "DOS_c.PRN"));
}

TEST_F(Archive, ForceConvertsEveryFile)
{
    const CommandResult result = Run({"--force", "OLD.PRN", "NEW.PRN"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(LinesOf(result.out).back(), "2 converted, 0 failed, 0 skipped");
    // The 1251 bytes are converted as if they were 866, so the copy is not the same text. The
    // expected bytes are computed by the test helper, with true for a run without -k and false for
    // one with it.
    EXPECT_TRUE(ReadFile(folder_ / "OLD_c.PRN") == ConvertByteByByte(BytesOf(WindowsReport), true));
    EXPECT_TRUE(FileExists(folder_ / "NEW_c.PRN"));
}

// --check writes nothing, and judges an output of another file of the run too.
TEST_F(Archive, CheckPrintsEachVerdictAndWritesNothing)
{
    // A converting run would take this file for the output of DOS.PRN and skip it. Here it gets a
    // verdict line like the others, and no line of counts follows.
    WriteFile(folder_ / "DOS_c.PRN", BytesOf(WindowsReport));
    const auto before = TreeOf(folder_.Path());
    const CommandResult result = Run({"--check", "DOS.PRN", "DOS_c.PRN", "NEW.PRN", "PLAIN.PRN"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(LinesOf(result.out), (std::vector<std::string>{
                                       "DOS.PRN: code page 866",
                                       "DOS_c.PRN: code page 1251",
                                       "NEW.PRN: UTF-8",
                                       "PLAIN.PRN: no Cyrillic to go by",
                                   }));
    EXPECT_EQ(TreeOf(folder_.Path()), before);
}

TEST_F(Archive, CheckReportsAFileItCannotRead)
{
    // The missing file comes first, to show that the run goes on to the next one. The failure goes
    // to standard error and sets the status, and the verdict still reaches standard output.
    const CommandResult result = Run({"--check", "MISSING.PRN", "DOS.PRN"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "MISSING.PRN: File not found.\n");
    EXPECT_EQ(result.out, "DOS.PRN: code page 866\n");
}

// What an archive holds besides text of the Cyrillic code pages: a program,
// "Итого по складу" in ISO-8859-5 and a French letter in ISO-8859-1; and a
// report printed to a file with a printer's codes, which is text in 866.
class MixedArchive : public Archive {
protected:
    void SetUp() override
    {
        // Called first so that the files of Archive are there too: the tests below also use
        // OLD.PRN.
        Archive::SetUp();
        // The literal is split because a hex escape takes every hex digit after it: "\x7FE" would
        // be read as one character. Zero bytes then fill the program up to 4096.
        std::string program("\x7F" "ELF\x02\x01\x01", 7);
        program.resize(4096, '\0');
        WriteFile(folder_ / "PROGRAM.PRN", BytesOf(program));
        WriteFile(folder_ / "ISO.PRN", BytesOf("\xB8\xe2\xde\xd3\xde \xdf\xde \xe1\xda\xdb\xd0\xd4\xe3: 1234, "
                                                "\xbf\xd5\xe2\xe0\xde\xd2\xd0 \xd8 \xb8\xd2\xd0\xdd\xde\xd2\n"));
        // The accented letters have byte values that are Cyrillic letters in 866: 0xE8 is "ш" and
        // 0xE9 is "щ". Byte values alone do not tell this text from Russian.
        WriteFile(folder_ / "LETTRE.PRN", BytesOf("Ch\xe8re Mme, l'\xe9t\xe9 dernier nous sommes all\xe9s \xe0 la mer; "
                                                   "le ch\xe2teau pr\xe8s de la for\xeat \xe9tait ferm\xe9.\n"));
        // The zero byte is added as a string of its own, since one inside a literal would end the
        // text there. "E" and "F" stand in separate literals so that they do not become part of
        // the escape before them. Despite the zero and the control bytes, this file must not be
        // judged binary.
        WriteFile(folder_ / "PRINTED.PRN", BytesOf("\x1B@\x1Bx" + std::string(1, '\0') + "\x1B" "E\x0E" + DosReport +
                                                    "\x14\x1B" "F\x0F" + DosReport + "\x12\x0C\x1A"));
    }
};

TEST_F(MixedArchive, LeavesBinaryFilesAndOtherTextAlone)
{
    const CommandResult result = Run({"PROGRAM.PRN", "ISO.PRN", "LETTRE.PRN", "PRINTED.PRN", "OLD.PRN"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(LinesOf(result.out),
              (std::vector<std::string>{
                  "PROGRAM.PRN: not converted: binary (--force converts it)",
                  "ISO.PRN: not converted: looks like ISO-8859-5, not 866 (--force converts it)",
                  "LETTRE.PRN: not converted: not Cyrillic text (--force converts it)",
                  "PRINTED.PRN -> PRINTED_c.PRN",
                  "OLD.PRN: not converted: looks like code page 1251, not 866 (--force converts it)",
                  "1 converted, 0 failed, 0 skipped, 4 not in code page 866",
              }));
    // Has to be checked before the forced run below, which makes two of these files.
    for (const char *output : {"PROGRAM_c.PRN", "ISO_c.PRN", "LETTRE_c.PRN"})
        EXPECT_FALSE(FileExists(folder_ / output)) << output;

    const CommandResult check = Run({"--check", "PROGRAM.PRN", "ISO.PRN", "LETTRE.PRN", "PRINTED.PRN"});
    // The verdict alone, without the "looks like" and the --force hint of a declined conversion.
    EXPECT_EQ(LinesOf(check.out), (std::vector<std::string>{
                                      "PROGRAM.PRN: binary",
                                      "ISO.PRN: ISO-8859-5",
                                      "LETTRE.PRN: not Cyrillic text",
                                      "PRINTED.PRN: code page 866",
                                  }));

    const CommandResult forced = Run({"--force", "-q", "PROGRAM.PRN", "LETTRE.PRN"});
    EXPECT_EQ(forced.exitStatus, 0);
    EXPECT_TRUE(FileExists(folder_ / "PROGRAM_c.PRN"));
    EXPECT_TRUE(FileExists(folder_ / "LETTRE_c.PRN"));
}

TEST_F(MixedArchive, FilterRefusesABinaryFile)
{
    const Bytes program = ReadFile(folder_ / "PROGRAM.PRN");
    // Built from a range, since the program holds zero bytes and a string made from a plain
    // pointer would stop at the first one.
    const CommandResult refused = Run({"-"}, std::string(program.begin(), program.end()));
    // A declined file named on the command line leaves the status at 0, but a declined filter
    // gives 1: whoever reads its output gets nothing.
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "standard input: not converted: binary (--force converts it)\n");
}

// A filter refuses input clearly in another code page before writing a byte.
TEST_F(Archive, FilterRefusesAnotherCodePage)
{
    const CommandResult refused = Run({"-"}, WindowsReport);
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "standard input: not converted: looks like code page 1251, not 866 (--force converts it)\n");

    const CommandResult forced = Run({"--force", "-k", "-"}, WindowsReport);
    EXPECT_EQ(forced.exitStatus, 0);
    EXPECT_TRUE(BytesOf(forced.out) == ConvertByteByByte(BytesOf(WindowsReport), false));

    // The counterpart of the refusal: input in 866 passes without --force.
    const CommandResult dos = Run({"-k", "-"}, DosReport);
    EXPECT_EQ(dos.exitStatus, 0);
    EXPECT_EQ(dos.out, WindowsReport);
}

// The verdict looks at the first 64 KiB, and the rest still comes through whole.
TEST_F(Archive, FilterConvertsPastItsSample)
{
    // 70,000 spaces are more than the 65,536 bytes of the sample, so the verdict sees no Cyrillic
    // at all and the run goes ahead. The report behind them must still be converted.
    std::string input(70000, ' ');
    input += DosReport;
    const CommandResult result = Run({"-k", "-"}, input);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, std::string(70000, ' ') + WindowsReport);
}

TEST_F(Archive, FilterCheckPrintsTheVerdict)
{
    const CommandResult result = Run({"--check", "-"}, Utf8Text);
    // With --check another encoding is no failure, while the plain filter ends with 1 on text in
    // 1251.
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "standard input: UTF-8\n");
}

struct EncodingCase {
    const char *spelling;
    bool utf8;
};

class OutputEncodingSpelling : public testing::TestWithParam<EncodingCase> {};

// Each usual spelling; UTF-8 output has box drawing and letters as Unicode.
TEST_P(OutputEncodingSpelling, WritesThatEncoding)
{
    TemporaryFolder folder;
    WriteFile(folder / "DOS.PRN", BytesOf(DosReport));
    const CommandResult result = RunConverter({"-k", "--to", GetParam().spelling, "DOS.PRN"}, {.folder = folder.Path()});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const Bytes written = ReadFile(folder / "DOS_c.PRN");
    if (GetParam().utf8)
        EXPECT_EQ(std::string(written.begin(), written.end()).substr(0, 9), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x90");
    else
        EXPECT_TRUE(written == BytesOf(WindowsReport));
}

INSTANTIATE_TEST_SUITE_P(Spellings, OutputEncodingSpelling,
                         testing::Values(EncodingCase{"utf-8", true}, EncodingCase{"UTF-8", true},
                                         EncodingCase{"utf8", true}, EncodingCase{"cp1251", false},
                                         EncodingCase{"1251", false}, EncodingCase{"windows-1251", false}));

// The cases above run under the name "Spellings/OutputEncodingSpelling", so this plain test can
// share the suite's name with them.
TEST(OutputEncodingSpelling, AnUnknownOneIsAUsageErrorAndTouchesNothing)
{
    TemporaryFolder folder;
    WriteFile(folder / "DOS.PRN", BytesOf(DosReport));
    const CommandResult result = RunConverter({"--to", "latin1", "DOS.PRN"}, {.folder = folder.Path()});
    EXPECT_EQ(result.exitStatus, 2);
    // Only the rejected word is looked for, so the rest of the message may change without breaking
    // the test.
    EXPECT_NE(result.err.find("latin1"), std::string::npos);
    EXPECT_FALSE(FileExists(folder / "DOS_c.PRN"));
}

} // namespace
} // namespace kirilon::test
