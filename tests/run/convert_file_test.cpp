/*
 * Runs ConvertFile on real files in a temporary folder and checks the bytes of the output, the
 * progress the receiver is told about, and the error that comes back. A shared fixture writes the
 * source, holds the receiver and notes how many files are open, so a test can show that a run
 * closes what it opened, also after a failure. Small sources are compared with literal bytes,
 * larger ones with test::ConvertByteByByte over the whole source or over the part the receiver
 * heard of. The tests go from the space rule over completed runs to failing files and finally a
 * receiver that throws.
 */
#include "read_only_file.h"
#include "recording_receiver.h"
#include "test_files.h"
#include "run/convert_file.h"
#include "io/in_out_error.h"
#include "text/output_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace kirilon {
namespace {

using test::Bytes;
using test::BytesOf;
using test::ReadFile;
using test::RecordingReceiver;

class ConvertFileTest : public testing::Test {
protected:
    // The default name matters beyond this helper: the symbolic link test points its link at
    // "report.prn", so changing it here breaks that link.
    std::string Source(const Bytes &content, const std::string &name = "report.prn")
    {
        const std::string path = folder_ / name;
        test::WriteFile(path, content);
        return path;
    }

    // Runs ConvertFile expecting an EInOutError and returns it.
    EInOutError ConvertExpectingFailure(const std::string &source, bool collapseSpaces = true)
    {
        try {
            ConvertFile(source, collapseSpaces, receiver_);
        } catch (const EInOutError &error) {
            return error;
        }
        // ADD_FAILURE rather than FAIL, because FAIL returns without a value and cannot stand in a
        // function that returns one. The code 0 handed back afterwards matches none of the codes
        // the callers expect, so their own checks fail as well.
        ADD_FAILURE() << "the run did not fail";
        return EInOutError(0);
    }

    test::TemporaryFolder folder_;
    RecordingReceiver receiver_;
    // Declared last, so it is initialised after the folder and the receiver, and anything these
    // hold open is already in the count. GoogleTest builds a new fixture for each test, which
    // makes this the state just before the test body.
    const int openFilesBefore_ = test::OpenFileCount();
};

// The count the other tests compare around a run sees a file open and closed.
TEST(OpenFileCount, SeesAFileOpenAndClosed)
{
    test::TemporaryFolder folder;
    test::WriteFile(folder / "a.prn", BytesOf("x"));
    const int before = test::OpenFileCount();
    {
        // The inner block ends the stream's life, and its destructor closes the file before the
        // last count is taken.
        std::ifstream open(test::NativePath(folder / "a.prn"));
        ASSERT_TRUE(open.is_open());
        EXPECT_EQ(test::OpenFileCount(), before + 1);
    }
    EXPECT_EQ(test::OpenFileCount(), before);
}

// The space rule

struct SpaceCase {
    const char *name;
    const char *source;
    bool collapseSpaces;
    const char *expected;
};

// WithParamInterface only adds the parameter; TestWithParam would bring in a second testing::Test
// beside the one ConvertFileTest already has.
class SpaceRule : public ConvertFileTest, public testing::WithParamInterface<SpaceCase> {};

TEST_P(SpaceRule, WritesTheConvertedBytesAndReportsEachSourceByte)
{
    const Bytes content = BytesOf(GetParam().source);
    const std::string source = Source(content);

    ConvertFile(source, GetParam().collapseSpaces, receiver_);

    EXPECT_EQ(ReadFile(MakeOutputName(source)), BytesOf(GetParam().expected));
    EXPECT_EQ(receiver_.starts, std::vector<std::int64_t>{static_cast<std::int64_t>(content.size())});
    EXPECT_EQ(receiver_.advancesAtStart, 0);
    // Progress counts source bytes, dropped spaces included: "a     b" writes 3 bytes but has to
    // report 7.
    EXPECT_EQ(receiver_.advances, static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(ReadFile(source), content);
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

// With the option on, a space is dropped when the byte written last was a space. In "a   \r\n   b"
// the first space follows the a and stays, the next two go, and the line end starts afresh, so one
// more stays before the b. In "a \t b" the tab parts the two spaces and all five bytes stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceRule,
    testing::Values(SpaceCase{"Empty", "", true, ""},
                    // The last written byte starts as 0x00, so a leading space stays.
                    SpaceCase{"LeadingSpace", " a", true, " a"}, SpaceCase{"LeadingRun", "   a", true, " a"},
                    SpaceCase{"RunBetweenWords", "a     b", true, "a b"},
                    SpaceCase{"SpaceTabSpace", "a \t b", true, "a \t b"},
                    SpaceCase{"RunsAroundLineEnds", "a   \r\n   b", true, "a \r\n b"},
                    SpaceCase{"TrailingRun", "a   ", true, "a "}, SpaceCase{"OnlySpaces", "      ", true, " "},
                    SpaceCase{"SingleSpaces", "a b c", true, "a b c"},
                    SpaceCase{"NoBreakSpaceIsNoSpace", "\xFF\xFF \xFF", true, "\xA0\xA0 \xA0"},
                    SpaceCase{"LettersAroundARun", "\x8F\xE0\xA8  \x95\xA2\xF1", true, "\xCF\xF0\xE8 \xD5\xE2\xB8"},
                    SpaceCase{"WithoutTheOptionEverySpaceStays", "a     b  ", false, "a     b  "},
                    SpaceCase{"WithoutTheOptionLettersStillConvert", "\x80  \xEF", false, "\xC0  \xFF"}),
    [](const auto &info) { return std::string(info.param.name); });

// Completed runs

TEST_F(ConvertFileTest, StartsOnceBothFilesAreOpenAndTheOutputIsEmpty)
{
    const std::string source = Source(BytesOf("abc"));
    const std::string output = MakeOutputName(source);
    // Longer than the 3 bytes of the new output, so a run that overwrote the file without emptying
    // it would leave an old tail behind.
    test::WriteFile(output, BytesOf("an older, longer output"));
    receiver_.onStart = [&] { EXPECT_EQ(ReadFile(output), Bytes{}); };

    ConvertFile(source, true, receiver_);

    EXPECT_EQ(ReadFile(output), BytesOf("abc"));
    EXPECT_EQ(receiver_.starts, std::vector<std::int64_t>{3});
}

TEST_F(ConvertFileTest, AnEmptySourceGivesAnEmptyOutputAndNoAdvance)
{
    const std::string source = Source({});
    ConvertFile(source, true, receiver_);
    EXPECT_EQ(ReadFile(MakeOutputName(source)), Bytes{});
    EXPECT_EQ(receiver_.starts, std::vector<std::int64_t>{0});
    EXPECT_EQ(receiver_.advances, 0);
}

// A receiver of the caller's own final type goes through the template.
class FinalCounter final : public ConvertProgress {
public:
    void Start(std::int64_t total) override { total_ = total; }
    void Advance() override { ++count_; }
    // Starts at -1 so that a Start that never came differs from a Start with a total of 0.
    std::int64_t total_ = -1;
    std::int64_t count_ = 0;
};

TEST_F(ConvertFileTest, AFinalReceiverAndTheInterfaceGiveTheSameRun)
{
    Bytes content;
    // One and a half blocks, so the run has to carry its state over a block border. Each seven
    // bytes are three spaces and four bytes from 0x80 to 0xE3.
    for (int i = 0; i < 3 * static_cast<int>(ConversionBlockSize) / 2; ++i)
        content.push_back(static_cast<std::uint8_t>(i % 7 < 3 ? ' ' : 0x80 + i % 100));
    const std::string source = Source(content);
    const std::string output = MakeOutputName(source);

    FinalCounter counter;
    ConvertFile(source, true, counter);
    // Read before the second run, which writes to the same output name.
    const Bytes byFinalReceiver = ReadFile(output);
    // The cast makes the interface the static type of the argument; without it the call would see
    // RecordingReceiver.
    ConvertFile(source, true, static_cast<ConvertProgress &>(receiver_));

    EXPECT_EQ(ReadFile(output), byFinalReceiver);
    EXPECT_EQ(byFinalReceiver, test::ConvertByteByByte(content, true));
    EXPECT_EQ(counter.total_, static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(counter.count_, static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(receiver_.advances, static_cast<std::int64_t>(content.size()));
}

TEST_F(ConvertFileTest, ASourceThatGrowsDuringTheRunIsReadToItsNewEnd)
{
    const Bytes first = BytesOf("\x80\x81  \x82");
    const Bytes appended = BytesOf("   \xE0\xEF end");
    const std::string source = Source(first);
    // Appended while the last byte of the original size is being reported.
    receiver_.onAdvance = [&](std::int64_t count) {
        // The count equals the original size only once, so the bytes are appended a single time
        // although the run goes on reporting.
        if (count == static_cast<std::int64_t>(first.size())) {
            // The stream is a temporary, closed at the end of this statement, so the new bytes are
            // in the file before Advance returns and the run reads on.
            std::ofstream(source, std::ios::binary | std::ios::app)
                .write(reinterpret_cast<const char *>(appended.data()), static_cast<std::streamsize>(appended.size()));
        }
    };

    ConvertFile(source, true, receiver_);

    Bytes whole = first;
    whole.insert(whole.end(), appended.begin(), appended.end());
    EXPECT_EQ(ReadFile(MakeOutputName(source)), test::ConvertByteByByte(whole, true));
    // The total given to Start is the size at the beginning, 5, while the advances reach 14 with
    // the 9 appended bytes: a receiver can get more advances than it was promised.
    EXPECT_EQ(receiver_.starts, std::vector<std::int64_t>{static_cast<std::int64_t>(first.size())});
    EXPECT_EQ(receiver_.advances, static_cast<std::int64_t>(whole.size()));
}

TEST_F(ConvertFileTest, AReadOnlySourceConverts)
{
    const Bytes content = BytesOf("\x8A\xA8\xE0\xA8\xAB\xAE\xAD  1999");
    const std::string source = Source(content);
    test::ReadOnlyFile readOnly(source);
    if (!readOnly.Active())
        GTEST_SKIP() << "cannot make the source read-only: " << readOnly.WhyNot();
    // Permission bits do not hold back a privileged process, and with a source that is still
    // writable the test would prove nothing.
    ASSERT_FALSE(test::CanOpenForWriting(source)) << "the source is still writable";

    ConvertFile(source, true, receiver_);

    EXPECT_EQ(ReadFile(MakeOutputName(source)), test::ConvertByteByByte(content, true));
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

// Failures of the files

TEST_F(ConvertFileTest, AMissingSourceIsFileNotFoundAndCreatesNoOutput)
{
    const std::string source = folder_ / "gone.prn";
    const EInOutError error = ConvertExpectingFailure(source);
    EXPECT_EQ(error.Code(), 2);
    EXPECT_STREQ(error.what(), "File not found");
    EXPECT_FALSE(test::FileExists(MakeOutputName(source)));
    EXPECT_TRUE(receiver_.starts.empty());
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

TEST_F(ConvertFileTest, AMissingFolderIsInvalidFilename)
{
    const EInOutError error = ConvertExpectingFailure(folder_ / "gone/report.prn");
    EXPECT_EQ(error.Code(), 3);
    EXPECT_STREQ(error.what(), "Invalid filename");
    EXPECT_TRUE(receiver_.starts.empty());
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

TEST_F(ConvertFileTest, AReadOnlyExistingOutputIsAccessDeniedAndStaysAsItWas)
{
    const std::string source = Source(BytesOf("new text"));
    const std::string output = MakeOutputName(source);
    test::WriteFile(output, BytesOf("the older output"));
    test::ReadOnlyFile readOnly(output);
    if (!readOnly.Active())
        GTEST_SKIP() << "cannot make the output read-only: " << readOnly.WhyNot();

    const EInOutError error = ConvertExpectingFailure(source);

    EXPECT_EQ(error.Code(), 5);
    EXPECT_STREQ(error.what(), "File access denied");
    EXPECT_EQ(ReadFile(output), BytesOf("the older output"));
    EXPECT_TRUE(receiver_.starts.empty());
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_) << "the source was not closed again";
}

enum class LinkKind { Symbolic, Hard };

class OutputLinkedToSource : public ConvertFileTest, public testing::WithParamInterface<LinkKind> {};

TEST_P(OutputLinkedToSource, FailsBeforeTouchingEitherFile)
{
    const Bytes content = BytesOf("\x80\x81   \x82 must survive");
    const std::string source = Source(content);
    const std::string output = MakeOutputName(source);
    std::error_code linkError;
    // The symbolic link's target is relative and is looked up from the link's own folder, where
    // the source lies. A hard link is a second name for the same file, so comparing paths, even
    // resolved ones, would not find it out.
    if (GetParam() == LinkKind::Symbolic)
        std::filesystem::create_symlink("report.prn", test::NativePath(output), linkError);
    else
        std::filesystem::create_hard_link(test::NativePath(source), test::NativePath(output), linkError);
    if (linkError)
        GTEST_SKIP() << "cannot make the link here: " << linkError.message();

    const EInOutError error = ConvertExpectingFailure(source);

    EXPECT_EQ(error.Code(), 5);
    EXPECT_STREQ(error.what(), "Output file would overwrite the source");
    // Opening the output for writing would empty the source through the link, so the check has to
    // come before that.
    EXPECT_EQ(ReadFile(source), content);
    EXPECT_TRUE(receiver_.starts.empty());
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

INSTANTIATE_TEST_SUITE_P(Links, OutputLinkedToSource, testing::Values(LinkKind::Symbolic, LinkKind::Hard),
                         [](const auto &info) { return info.param == LinkKind::Symbolic ? "Symbolic" : "Hard"; });

TEST_F(ConvertFileTest, AFolderAsSourceIsNoRegularFileAndLeavesTheOutputAsItWas)
{
    const std::string source = folder_ / "reports.d";
    std::filesystem::create_directory(source);
    const std::string output = MakeOutputName(source);
    // An older output with content shows that the source is refused before the output is emptied.
    test::WriteFile(output, BytesOf("older"));

    const EInOutError error = ConvertExpectingFailure(source);

    EXPECT_EQ(error.Code(), 5);
    EXPECT_STREQ(error.what(), "Not a regular file");
    EXPECT_EQ(ReadFile(output), BytesOf("older"));
    EXPECT_TRUE(receiver_.starts.empty());
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

TEST_F(ConvertFileTest, ADiskThatFillsUpIsDiskFullAndKeepsWhatWasWritten)
{
    // The source takes 96 of the 128 KiB, leaving at most 32 KiB for the output beside it. About
    // 50,000 of the source bytes are not spaces, so the output cannot fit even with its runs
    // collapsed.
    test::SmallTmpfs disk(folder_ / "small", 128 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "no small disk to fill: " << disk.WhyNot();
    Bytes content;
    for (int i = 0; i < 96 * 1024; ++i)
        content.push_back(static_cast<std::uint8_t>(i % 5 == 0 ? ' ' : (i % 11 < 4 ? ' ' : 0x80 + i % 64)));
    const std::string source = folder_ / "small/report.prn";
    test::WriteFile(source, content);

    const EInOutError error = ConvertExpectingFailure(source);

    EXPECT_EQ(error.Code(), 101);
    EXPECT_STREQ(error.what(), "Disk full");
    const Bytes written = ReadFile(MakeOutputName(source));
    EXPECT_GT(written.size(), 0u);
    EXPECT_LT(written.size(), test::ConvertByteByByte(content, true).size());
    // Each source byte whose output reached the disk was reported, and no other.
    const Bytes reported(content.begin(), content.begin() + receiver_.advances);
    EXPECT_EQ(written, test::ConvertByteByByte(reported, true));
    // A dropped space needs no room on the disk, so a full disk cannot stop the run there. The
    // byte after the last reported one must therefore be one that adds a byte to the output.
    EXPECT_EQ(test::ConvertByteByByte(Bytes(content.begin(), content.begin() + receiver_.advances + 1), true).size(),
              written.size() + 1)
        << "the next source byte is the one whose write failed";
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

// Failures of the receiver

struct ThrowCase {
    const char *name;
    // Counted from 1: the receiver throws while byte number throwAtAdvance is being reported.
    std::int64_t throwAtAdvance;
};

class ReceiverThrows : public ConvertFileTest, public testing::WithParamInterface<ThrowCase> {};

// Runs of one to five spaces, each followed by a byte from 0x80 to 0xEF. The last round may
// overshoot the size by up to five bytes, and resize cuts them off; it never has to pad.
Bytes ReportWithRuns(std::size_t size)
{
    Bytes content;
    for (std::size_t i = 0; content.size() < size; ++i) {
        content.insert(content.end(), 1 + i % 5, ' ');
        content.push_back(static_cast<std::uint8_t>(0x80 + i % 0x70));
    }
    content.resize(size);
    return content;
}

TEST_P(ReceiverThrows, PassesItsFailureOnAndTheOutputEndsAtThatByte)
{
    const auto block = static_cast<std::int64_t>(ConversionBlockSize);
    const Bytes content = ReportWithRuns(static_cast<std::size_t>(2 * block + 100));
    const std::string source = Source(content);
    const std::int64_t throwAt = GetParam().throwAtAdvance;
    receiver_.throwAtAdvance = throwAt;
    receiver_.throwId = 4711;

    try {
        ConvertFile(source, true, receiver_);
        FAIL() << "the receiver's failure did not arrive";
    } catch (const test::ReceiverFailure &failure) {
        EXPECT_EQ(failure.id, 4711);
    }

    // The byte whose report throws counts as handled, since it is converted before it is reported.
    // For InsideARun the source begins with a space, 0x80 and two spaces; the throw at byte 3
    // leaves a space, 0xC0 and a space in the output.
    const Bytes handled(content.begin(), content.begin() + throwAt);
    EXPECT_EQ(ReadFile(MakeOutputName(source)), test::ConvertByteByByte(handled, true));
    // Nothing is reported after the throw, not even while the run closes its files.
    EXPECT_EQ(receiver_.advances, throwAt);
    EXPECT_EQ(ReadFile(source), content);
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

// The positions lie on both sides of a block border and at the very end. LastByte has to equal the
// size the test builds, 2 * ConversionBlockSize + 100; a larger value would never throw and the
// test would fail.
INSTANTIATE_TEST_SUITE_P(
    Positions, ReceiverThrows,
    testing::Values(ThrowCase{"FirstByte", 1}, ThrowCase{"InsideARun", 3}, ThrowCase{"Middle", 12345},
                    ThrowCase{"LastOfABlock", ConversionBlockSize}, ThrowCase{"FirstOfABlock", ConversionBlockSize + 1},
                    ThrowCase{"LastByte", 2 * ConversionBlockSize + 100}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConvertFileTest, AFailingStartLeavesAnEmptyOutputAndClosesBothFiles)
{
    const std::string source = Source(BytesOf("abc"));
    // Start comes before the first byte is converted, so the output already exists but must hold
    // nothing of "abc".
    receiver_.onStart = [] { throw test::ReceiverFailure{7}; };
    EXPECT_THROW(ConvertFile(source, true, receiver_), test::ReceiverFailure);
    EXPECT_EQ(ReadFile(MakeOutputName(source)), Bytes{});
    EXPECT_EQ(receiver_.advances, 0);
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

} // namespace
} // namespace kirilon
