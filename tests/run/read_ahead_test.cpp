// The run reads ahead on a thread of its own; these tests hold the receiver
// while the reader is ahead and show that the caller and the files see what a
// run reading each block itself would give.

#include "child_process.h"
#include "failing_read_file.h"
#include "recording_receiver.h"
#include "test_files.h"
#include "run/convert_file.h"
#include "io/in_out_error.h"
#include "text/output_name.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace kirilon {
namespace {

using test::Bytes;
using test::ReadFile;

constexpr std::int64_t Block = ConversionBlockSize;
// Blocks the reader holds at most: the one the run writes and those read ahead.
constexpr std::int64_t Ring = ConvertingReader::RingBlocks;

Bytes ReportOf(std::int64_t size)
{
    Bytes content;
    for (std::int64_t i = 0; static_cast<std::int64_t>(content.size()) < size; ++i) {
        content.insert(content.end(), 1 + i % 4, ' ');
        content.push_back(static_cast<std::uint8_t>(0x80 + i % 0x70));
    }
    content.resize(static_cast<std::size_t>(size));
    return content;
}

Bytes Start(const Bytes &content, std::int64_t count)
{
    return Bytes(content.begin(), content.begin() + count);
}

// The threads of this process once a run has come and gone: a sanitizer's own
// thread, started with the first thread of the process, is then among them.
int ThreadsAfterARun(const test::TemporaryFolder &folder)
{
    // Larger than a block, so that the run starts its reader: the first
    // thread a process starts may bring others of the runtime's own (the
    // thread sanitizer's), which are there before each test then.
    const std::string source = folder / "warm-up.prn";
    test::WriteFile(source, ReportOf(2 * Block));
    test::RecordingReceiver receiver;
    ConvertFile(source, true, receiver);
    // Time for the joined reader to leave the list.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return test::ThreadCount();
}

class ReadAhead : public testing::Test {
protected:
    std::string Source(const Bytes &content)
    {
        test::WriteFile(source_, content);
        return source_;
    }

    // Waits until the process has read `bytes` more than when the run began:
    // the reader is then that far ahead.
    bool WaitUntilRead(std::int64_t bytes) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (test::BytesReadByProcess() - readBefore_ < bytes) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Let a read that finds nothing more follow.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return true;
    }

    void Convert()
    {
        readBefore_ = test::BytesReadByProcess();
        ConvertFile(source_, true, receiver_);
    }

    test::TemporaryFolder folder_;
    const std::string source_ = folder_ / "report.prn";
    test::RecordingReceiver receiver_;
    std::int64_t readBefore_ = 0;
    const int openFilesBefore_ = test::OpenFileCount();
    const int threadsBefore_ = ThreadsAfterARun(folder_);
};

TEST_F(ReadAhead, AReceiverFailingWhileTheReaderIsAheadStopsItAndCutsTheOutput)
{
    const Bytes content = ReportOf((3 + Ring) * Block);
    Source(content);
    const std::int64_t throwAt = Block + 1; // the first byte of the second block
    bool readerAhead = false;
    std::int64_t readAtThrow = 0;
    receiver_.onAdvance = [&](std::int64_t count) {
        if (count == throwAt) {
            // The block before, this one and those after it that fill the ring.
            readerAhead = WaitUntilRead((1 + Ring) * Block);
            readAtThrow = test::BytesReadByProcess();
        }
    };
    receiver_.throwAtAdvance = throwAt;
    receiver_.throwId = 99;

    try {
        Convert();
        FAIL() << "the receiver's failure did not arrive";
    } catch (const test::ReceiverFailure &failure) {
        EXPECT_EQ(failure.id, 99);
    }
    const std::int64_t readAfterStop = test::BytesReadByProcess() - readAtThrow;

    ASSERT_TRUE(readerAhead) << "the reader did not read ahead";
    EXPECT_LT(readAfterStop, Block) << "a block was read after the reader was told to stop";
    EXPECT_EQ(test::ThreadCountSettledAt(threadsBefore_), threadsBefore_) << "the reader was not joined";
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
    EXPECT_EQ(ReadFile(MakeOutputName(source_)), test::ConvertByteByByte(Start(content, throwAt), true));
    EXPECT_EQ(receiver_.advances, throwAt);
}

TEST_F(ReadAhead, ASourceThatGrowsAfterTheReaderFoundItsEndIsReadToItsNewEnd)
{
    const Bytes first = ReportOf(Block + Block / 2);
    Source(first);
    const Bytes whole = ReportOf(3 * Block + 77);
    bool readerAhead = false;
    receiver_.onAdvance = [&](std::int64_t count) {
        if (count == 1) {
            readerAhead = WaitUntilRead(static_cast<std::int64_t>(first.size()));
            std::ofstream(source_, std::ios::binary | std::ios::app)
                .write(reinterpret_cast<const char *>(whole.data() + first.size()),
                       static_cast<std::streamsize>(whole.size() - first.size()));
        }
    };

    Convert();

    ASSERT_TRUE(readerAhead) << "the reader did not read ahead";
    EXPECT_EQ(ReadFile(MakeOutputName(source_)), test::ConvertByteByByte(whole, true));
    EXPECT_EQ(receiver_.starts, std::vector<std::int64_t>{static_cast<std::int64_t>(first.size())});
    EXPECT_EQ(receiver_.advances, static_cast<std::int64_t>(whole.size()));
    EXPECT_EQ(test::ThreadCountSettledAt(threadsBefore_), threadsBefore_);
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

struct ShrinkCase {
    const char *name;
    std::int64_t shrinkTo;
    std::int64_t converted; // the current block was read whole before the source shrank
};

class ReadAheadShrink : public ReadAhead, public testing::WithParamInterface<ShrinkCase> {};

TEST_P(ReadAheadShrink, ASourceThatShrinksUnderTheReaderEndsTheRunAtItsNewEnd)
{
    const Bytes content = ReportOf((1 + Ring) * Block);
    Source(content);
    bool readerAhead = false;
    receiver_.onAdvance = [&](std::int64_t count) {
        if (count == 1) {
            readerAhead = WaitUntilRead(Ring * Block);
            std::filesystem::resize_file(source_, static_cast<std::uintmax_t>(GetParam().shrinkTo));
        }
    };

    Convert();

    ASSERT_TRUE(readerAhead) << "the reader did not read ahead";
    EXPECT_EQ(ReadFile(MakeOutputName(source_)), test::ConvertByteByByte(Start(content, GetParam().converted), true));
    EXPECT_EQ(receiver_.advances, GetParam().converted);
    EXPECT_EQ(test::ThreadCountSettledAt(threadsBefore_), threadsBefore_);
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ReadAheadShrink,
    testing::Values(ShrinkCase{"IntoABlockReadAhead", Block + Block / 2, Block + Block / 2},
                    ShrinkCase{"ToTheEndOfABlockReadAhead", 2 * Block, 2 * Block},
                    ShrinkCase{"IntoTheCurrentBlock", Block / 2, Block}, ShrinkCase{"ToNothing", 0, Block}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ReadAhead, AReadFailureReachesTheCallerAfterTheBlocksBeforeIt)
{
    const std::int64_t readable = 2 * Block;
    test::FailingReadFile failing(folder_ / "disk", ReportOf(4 * Block), readable);
    if (!failing.Active())
        GTEST_SKIP() << "no file with a failing read here: " << failing.WhyNot();
    std::int64_t advancesAtFailure = -1;

    try {
        readBefore_ = test::BytesReadByProcess();
        ConvertFile(failing.Path(), true, receiver_);
        ADD_FAILURE() << "the run did not fail";
    } catch (const EInOutError &error) {
        advancesAtFailure = receiver_.advances;
        EXPECT_EQ(error.Code(), failing.ErrorCode());
        EXPECT_EQ(error.what(), "I/O error " + std::to_string(failing.ErrorCode()));
    }

    EXPECT_EQ(advancesAtFailure, readable) << "every byte before the failing block was reported first";
    EXPECT_EQ(ReadFile(MakeOutputName(failing.Path())),
              test::ConvertByteByByte(Start(ReportOf(4 * Block), readable), true));
    EXPECT_EQ(test::ThreadCountSettledAt(threadsBefore_), threadsBefore_);
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

} // namespace
} // namespace kirilon
