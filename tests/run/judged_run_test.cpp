// The command's run, which judges its source from the first block it reads
// before it opens the output: a source in code page 866 converts as any run
// does, one in another code page ends the run with nothing at the output's
// name touched.
#include "read_only_file.h"
#include "recording_receiver.h"
#include "test_files.h"
#include "run/convert_file.h"
#include "text/output_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace kirilon {
namespace {

using test::Bytes;
using test::BytesOf;

// A box-drawn report in code page 866 ("Итого по складу" and a table row).
const std::string DosReport =
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\r\n"
    "\xBA \x88\xE2\xAE\xA3\xAE \xAF\xAE \xE1\xAA\xAB\xA0\xA4\xE3 1234 \xBA\r\n"
    "\xBA \x8F\xA5\xE2\xE0\xAE\xA2\xA0 \xA8 \x88\xA2\xA0\xAD\xAE\xA2 \xBA\r\n"
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\r\n";

// The report repeated up to `length` bytes, cut inside a line.
Bytes DosText(std::size_t length)
{
    Bytes text;
    while (text.size() < length)
        text.insert(text.end(), DosReport.begin(), DosReport.end());
    text.resize(length);
    return text;
}

std::set<std::string> NamesIn(const std::string &folder)
{
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(test::NativePath(folder)))
        names.insert(entry.path().filename().string());
    return names;
}

struct SizeCase {
    const char *name;
    std::size_t length;
};

class JudgedRun : public testing::TestWithParam<SizeCase> {
protected:
    std::optional<CodePageVerdict> Run(const std::string &source)
    {
        const RunOptions judged {.judgeSource = true};
        return ConvertFile(source, ConversionOptions {}, receiver_, OutputMode::Whole, buffers_, judged);
    }

    test::TemporaryFolder folder_;
    test::RecordingReceiver receiver_;
    ConversionBuffers buffers_ {ConversionBlockSize};
    const int openFilesBefore_ = test::OpenFileCount();
};

// The block judged is the one written: the whole source comes through, a
// block ahead of the reader or read here alike.
TEST_P(JudgedRun, ConvertsASourceIn866Whole)
{
    const Bytes source = DosText(GetParam().length);
    test::WriteFile(folder_ / "REPORT.PRN", source);

    EXPECT_EQ(Run(folder_ / "REPORT.PRN"), std::nullopt);

    EXPECT_EQ(test::ReadFile(folder_ / "REPORT_c.PRN"), test::ConvertByteByByte(source, true));
    EXPECT_EQ(receiver_.starts, std::vector<std::int64_t>{static_cast<std::int64_t>(source.size())});
    EXPECT_EQ(receiver_.advances, static_cast<std::int64_t>(source.size()));
    EXPECT_EQ(NamesIn(folder_.Path()), (std::set<std::string>{"REPORT.PRN", "REPORT_c.PRN"}));
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

// Our own output, in 1251, is left alone: no output, no temporary file, the
// receiver hears nothing, and the source is closed again.
TEST_P(JudgedRun, LeavesASourceIn1251WithNoOutput)
{
    test::WriteFile(folder_ / "REPORT.PRN", test::ConvertByteByByte(DosText(GetParam().length), false));

    EXPECT_EQ(Run(folder_ / "REPORT.PRN"), CodePageVerdict::Cp1251);

    EXPECT_EQ(NamesIn(folder_.Path()), std::set<std::string>{"REPORT.PRN"});
    EXPECT_TRUE(receiver_.starts.empty());
    EXPECT_EQ(receiver_.advances, 0);
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

// An output there already is not even looked at: a read-only one, which a
// look would refuse, stays as it was and the run is no failure.
TEST_P(JudgedRun, LeavesAnExistingOutputUntouched)
{
    test::WriteFile(folder_ / "REPORT.PRN", test::ConvertByteByByte(DosText(GetParam().length), false));
    test::WriteFile(folder_ / "REPORT_c.PRN", BytesOf("old"));
    const test::ReadOnlyFile locked(folder_ / "REPORT_c.PRN");
    if (!locked.Active())
        GTEST_SKIP() << locked.WhyNot();

    EXPECT_EQ(Run(folder_ / "REPORT.PRN"), CodePageVerdict::Cp1251);

    EXPECT_EQ(test::ReadFile(folder_ / "REPORT_c.PRN"), BytesOf("old"));
    EXPECT_EQ(NamesIn(folder_.Path()), (std::set<std::string>{"REPORT.PRN", "REPORT_c.PRN"}));
}

// Within the verdict's sample, one block exactly, and blocks read ahead.
INSTANTIATE_TEST_SUITE_P(Sizes, JudgedRun,
                         testing::Values(SizeCase{"Short", 300}, SizeCase{"OneBlock", ConversionBlockSize},
                                         SizeCase{"SeveralBlocks", 3 * ConversionBlockSize + 1000}),
                         [](const auto &info) { return std::string(info.param.name); });

// A source of no bytes has nothing to judge: its empty copy is made.
TEST(JudgedRunOfNothing, MakesAnEmptyCopy)
{
    test::TemporaryFolder folder;
    test::WriteFile(folder / "EMPTY.PRN", {});
    test::RecordingReceiver receiver;
    ConversionBuffers buffers(ConversionBlockSize);
    const RunOptions judged {.judgeSource = true};

    EXPECT_EQ(ConvertFile(folder / "EMPTY.PRN", ConversionOptions {}, receiver, OutputMode::Whole, buffers, judged), std::nullopt);

    EXPECT_TRUE(test::FileExists(folder / "EMPTY_c.PRN"));
    EXPECT_TRUE(test::ReadFile(folder / "EMPTY_c.PRN").empty());
    EXPECT_EQ(receiver.starts, std::vector<std::int64_t>{0});
}

} // namespace
} // namespace kirilon
