// --from and --to as a user gives them: each code page in, 1251, UTF-8 or
// 866 out, a character without a place refused with its offset, and --from
// auto reading each file as its verdict names it.

#include "command_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace kirilon::test {
namespace {

// One Russian sentence, long enough for the verdict, in several code pages.
const std::string Utf8Sentence = "Итого по складу: 1234, Петрова и Иванов сдали отчёт за квартал вовремя\r\n";
const std::string Koi8Sentence =
    "\xe9\xd4\xcf\xc7\xcf \xd0\xcf \xd3\xcb\xcc\xc1\xc4\xd5: 1234, \xf0\xc5\xd4\xd2\xcf\xd7\xc1 \xc9 \xe9\xd7\xc1\xce\xcf\xd7 "
    "\xd3\xc4\xc1\xcc\xc9 \xcf\xd4\xde\xa3\xd4 \xda\xc1 \xcb\xd7\xc1\xd2\xd4\xc1\xcc \xd7\xcf\xd7\xd2\xc5\xcd\xd1\r\n";
const std::string Cp1251Sentence =
    "\xc8\xf2\xee\xe3\xee \xef\xee \xf1\xea\xeb\xe0\xe4\xf3: 1234, \xcf\xe5\xf2\xf0\xee\xe2\xe0 \xe8 \xc8\xe2\xe0\xed\xee\xe2 "
    "\xf1\xe4\xe0\xeb\xe8 \xee\xf2\xf7\xb8\xf2 \xe7\xe0 \xea\xe2\xe0\xf0\xf2\xe0\xeb \xe2\xee\xe2\xf0\xe5\xec\xff\r\n";
const std::string Cp866Sentence =
    "\x88\xe2\xae\xa3\xae \xaf\xae \xe1\xaa\xab\xa0\xa4\xe3: 1234, \x8f\xa5\xe2\xe0\xae\xa2\xa0 \xa8 \x88\xa2\xa0\xad\xae\xa2 "
    "\xe1\xa4\xa0\xab\xa8 \xae\xe2\xe7\xf1\xe2 \xa7\xa0 \xaa\xa2\xa0\xe0\xe2\xa0\xab \xa2\xae\xa2\xe0\xa5\xac\xef\r\n";

class CodePages : public testing::Test {
protected:
    CommandResult Run(std::vector<std::string> arguments, const std::string &input = {})
    {
        return RunConverter(arguments, {.standardInput = input, .folder = folder_.Path()});
    }

    std::string Written(const std::string &name) const
    {
        const Bytes bytes = ReadFile(folder_ / name);
        return {bytes.begin(), bytes.end()};
    }

    TemporaryFolder folder_;
};

struct PairCase {
    const char *from;
    const std::string *source;
    const char *to;
    const std::string *expected;
};

// Every sentence to every target, by its spellings.
TEST_F(CodePages, EachSourceToEachTarget)
{
    const PairCase cases[] = {
        {"koi8-r", &Koi8Sentence, "1251", &Cp1251Sentence}, {"KOI8-R", &Koi8Sentence, "utf-8", &Utf8Sentence},
        {"koi8r", &Koi8Sentence, "866", &Cp866Sentence},   {"1251", &Cp1251Sentence, "866", &Cp866Sentence},
        {"cp1251", &Cp1251Sentence, "utf8", &Utf8Sentence}, {"utf-8", &Utf8Sentence, "866", &Cp866Sentence},
        {"UTF8", &Utf8Sentence, "1251", &Cp1251Sentence},  {"866", &Cp866Sentence, "cp866", &Cp866Sentence},
        {"cp866", &Cp866Sentence, "windows-1251", &Cp1251Sentence},
    };
    for (const PairCase &pair : cases) {
        WriteFile(folder_ / "IN.TXT", BytesOf(*pair.source));
        const CommandResult result = Run({"-k", "--from", pair.from, "--to", pair.to, "IN.TXT"});
        EXPECT_EQ(result.exitStatus, 0) << pair.from << " to " << pair.to << ": " << result.out << result.err;
        EXPECT_EQ(Written("IN_c.TXT"), *pair.expected) << pair.from << " to " << pair.to;
    }
}

// A user's report with a dash 866 lacks: nothing written, the existing copy as it was, status 1.
TEST_F(CodePages, ACharacterWithoutAPlaceFailsTheFileWithItsOffset)
{
    WriteFile(folder_ / "REPORT.TXT", BytesOf(std::string(1234, 'a') + "\xE2\x80\x94 \xD0\xB0"));
    WriteFile(folder_ / "REPORT_c.TXT", BytesOf("the copy before"));
    const CommandResult result = Run({"--from", "utf-8", "--to", "866", "REPORT.TXT"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "REPORT.TXT: U+2014 at byte 1234 has no place in code page 866.\n");
    EXPECT_EQ(Written("REPORT_c.TXT"), "the copy before");
}

// Past the first block, read ahead on the reader's thread: the offset is the
// file's, a character cut by a block edge is whole, and one cut by the end
// of the file fails.
TEST_F(CodePages, OffsetsAndCutCharactersAcrossBlocks)
{
    std::string text;
    while (text.size() < 3 * 512 * 1024)
        text += "\xD0\x90\xE2\x95\x90z";   // two, three and one byte: every cut lands somewhere
    WriteFile(folder_ / "BIG.TXT", BytesOf(text));
    CommandResult result = Run({"-k", "--from", "utf-8", "--to", "866", "BIG.TXT"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    std::string expected;
    while (expected.size() < text.size() / 2)
        expected += "\x80\xCDz";
    EXPECT_EQ(Written("BIG_c.TXT"), expected.substr(0, text.size() / 6 * 3));

    WriteFile(folder_ / "BIG.TXT", BytesOf(text.substr(0, 1000001) + "\xC3\xA9" + text));
    result = Run({"-k", "--from", "utf-8", "--to", "1251", "BIG.TXT"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "BIG.TXT: U+00E9 at byte 1000001 has no place in code page 1251.\n");

    WriteFile(folder_ / "BIG.TXT", BytesOf(text + "\xE2\x95"));
    result = Run({"-k", "--from", "utf-8", "--to", "utf-8", "BIG.TXT"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "BIG.TXT: invalid UTF-8 at byte " + std::to_string(text.size()) + ".\n");
}

// A named code page still leaves alone a file plainly in another one.
TEST_F(CodePages, ANamedSourceLeavesOtherCodePagesAlone)
{
    WriteFile(folder_ / "DOS.TXT", BytesOf(Cp866Sentence));
    CommandResult result = Run({"--from", "koi8-r", "DOS.TXT"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(LinesOf(result.out), (std::vector<std::string> {
                                       "DOS.TXT: not converted: looks like code page 866, not KOI8-R (--force converts it)",
                                       "0 converted, 0 failed, 0 skipped, 1 not in KOI8-R"}));
    EXPECT_FALSE(FileExists(folder_ / "DOS_c.TXT"));
    result = Run({"--from", "koi8-r", "--force", "DOS.TXT"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(FileExists(folder_ / "DOS_c.TXT"));
}

// Each file from its own code page; one in the target already is left alone.
TEST_F(CodePages, AutoReadsEachFileAsItsVerdictSays)
{
    WriteFile(folder_ / "A.TXT", BytesOf(Koi8Sentence));
    WriteFile(folder_ / "B.TXT", BytesOf(Cp866Sentence));
    WriteFile(folder_ / "C.TXT", BytesOf(Utf8Sentence));
    WriteFile(folder_ / "D.TXT", BytesOf(Cp1251Sentence));
    const CommandResult result = Run({"-k", "--from", "auto", "A.TXT", "B.TXT", "C.TXT", "D.TXT"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(LinesOf(result.out),
              (std::vector<std::string> {
                  "A.TXT -> A_c.TXT", "B.TXT -> B_c.TXT", "C.TXT -> C_c.TXT",
                  "D.TXT: not converted: looks like code page 1251, already the output's (--force converts it)",
                  "3 converted, 0 failed, 0 skipped, 1 left alone"}));
    for (const char *copy : {"A_c.TXT", "B_c.TXT", "C_c.TXT"})
        EXPECT_EQ(Written(copy), Cp1251Sentence) << copy;
    EXPECT_FALSE(FileExists(folder_ / "D_c.TXT"));
}

TEST_F(CodePages, AFilterReadsAndWritesTheNamedCodePages)
{
    const CommandResult result = Run({"-k", "--from", "utf-8", "--to", "866", "-"}, "\xEF\xBB\xBF" + Utf8Sentence);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, Cp866Sentence);
    const CommandResult refused = Run({"--from", "utf-8", "--to", "866", "-"}, "a \xE2\x80\x94");
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.err, "standard input: U+2014 at byte 2 has no place in code page 866.\n");
}

TEST_F(CodePages, AnUnknownCodePageIsAUsageError)
{
    WriteFile(folder_ / "DOS.TXT", BytesOf(Cp866Sentence));
    for (const char *from : {"latin1", "koi8-u", ""}) {
        const CommandResult result = Run({"--from", from, "DOS.TXT"});
        EXPECT_EQ(result.exitStatus, 2) << from;
        EXPECT_NE(result.err.find("--from: unknown code page"), std::string::npos) << result.err;
    }
    EXPECT_EQ(Run({"--to", "koi8-r", "DOS.TXT"}).exitStatus, 2);
    EXPECT_FALSE(FileExists(folder_ / "DOS_c.TXT"));
}

} // namespace
} // namespace kirilon::test
