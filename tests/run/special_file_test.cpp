// What the run does with names that are no regular file, with outputs it may
// not write, and when memory runs out: it fails at once and loses nothing.

#include "child_process.h"
#include "read_only_file.h"
#include "recording_receiver.h"
#include "test_files.h"
#include "run/convert_file.h"
#include "io/in_out_error.h"
#include "text/output_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace kirilon {
namespace {

using test::Bytes;
using test::BytesOf;
using test::ReadFile;

constexpr auto Deadline = std::chrono::seconds(10);

// The child's exit codes.
constexpr int FailedAsExpected = 0;
constexpr int OtherFailure = 1;
constexpr int Completed = 2;
constexpr int ReceiverCalled = 3;

// Converts `source` in a child process; it ends with FailedAsExpected when the
// run failed with `code` and `text` before calling the receiver.
test::ChildOutcome ConvertInChild(const std::string &source, int code, const char *text)
{
    return test::RunInChild(
        [&] {
            test::RecordingReceiver receiver;
            try {
                ConvertFile(source, true, receiver);
            } catch (const EInOutError &error) {
                if (!receiver.starts.empty())
                    return ReceiverCalled;
                return error.Code() == code && std::strcmp(error.what(), text) == 0 ? FailedAsExpected
                                                                                   : OtherFailure;
            }
            return Completed;
        },
        Deadline);
}

// A listening Unix socket at `path`, closed with the object.
class UnixSocket {
public:
    explicit UnixSocket(const std::string &path) : handle_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        bound_ = handle_ >= 0 && ::bind(handle_, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
                 ::listen(handle_, 1) == 0;
    }
    ~UnixSocket()
    {
        if (handle_ >= 0)
            ::close(handle_);
    }
    bool Bound() const { return bound_; }

private:
    int handle_;
    bool bound_ = false;
};

enum class Special { Fifo, LinkToFifo, LinkToSocket, LinkToDevice, LinkToFolder };

struct SpecialCase {
    const char *name;
    Special kind;
};

class SpecialSource : public testing::TestWithParam<SpecialCase> {
protected:
    test::TemporaryFolder folder_;
};

TEST_P(SpecialSource, FailsAtOnceAsNoRegularFileAndCreatesNothing)
{
    const std::string fifo = folder_ / "spool";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    UnixSocket socket(folder_ / "printer");
    ASSERT_TRUE(socket.Bound());
    std::filesystem::create_directory(folder_ / "reports.d");

    std::string source = folder_ / "report.prn";
    switch (GetParam().kind) {
    case Special::Fifo: source = folder_ / "spool.prn"; ASSERT_EQ(::mkfifo(source.c_str(), 0644), 0); break;
    case Special::LinkToFifo: std::filesystem::create_symlink("spool", source); break;
    case Special::LinkToSocket: std::filesystem::create_symlink("printer", source); break;
    case Special::LinkToDevice: std::filesystem::create_symlink("/dev/zero", source); break;
    case Special::LinkToFolder: std::filesystem::create_symlink("reports.d", source); break;
    }

    const test::ChildOutcome outcome = ConvertInChild(source, 5, "Not a regular file");

    EXPECT_TRUE(outcome.exited && outcome.exitCode == FailedAsExpected) << outcome.Describe();
    EXPECT_FALSE(test::FileExists(MakeOutputName(source)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialSource,
                         testing::Values(SpecialCase{"Fifo", Special::Fifo}, SpecialCase{"LinkToFifo", Special::LinkToFifo},
                                         SpecialCase{"LinkToSocket", Special::LinkToSocket},
                                         SpecialCase{"LinkToDevice", Special::LinkToDevice},
                                         SpecialCase{"LinkToFolder", Special::LinkToFolder}),
                         [](const auto &info) { return std::string(info.param.name); });

class OutputNameTaken : public testing::Test {
protected:
    void SetUp() override { test::WriteFile(source_, content_); }

    test::TemporaryFolder folder_;
    const std::string source_ = folder_ / "report.prn";
    const std::string output_ = MakeOutputName(source_);
    const Bytes content_ = BytesOf("\x8E\x92\x97\x85\x92   1999");
    const int openFilesBefore_ = test::OpenFileCount();
};

TEST_F(OutputNameTaken, AFolderThereIsAccessDenied)
{
    std::filesystem::create_directory(output_);
    test::WriteFile(output_ + "/kept", BytesOf("kept"));

    const test::ChildOutcome outcome = ConvertInChild(source_, 5, "File access denied");

    EXPECT_TRUE(outcome.exited && outcome.exitCode == FailedAsExpected) << outcome.Describe();
    EXPECT_EQ(ReadFile(output_ + "/kept"), BytesOf("kept"));
    EXPECT_EQ(ReadFile(source_), content_);
}

TEST_F(OutputNameTaken, AFifoThereIsNoRegularFileAndNothingWaitsForIt)
{
    ASSERT_EQ(::mkfifo(output_.c_str(), 0644), 0);
    const test::ChildOutcome outcome = ConvertInChild(source_, 5, "Not a regular file");
    EXPECT_TRUE(outcome.exited && outcome.exitCode == FailedAsExpected) << outcome.Describe();
    EXPECT_EQ(ReadFile(source_), content_);
}

class OutputWithoutOwnerWrite : public OutputNameTaken, public testing::WithParamInterface<mode_t> {};

// Root may write any file; a file whose owner may not write it stays as it is
// for root as well.
TEST_P(OutputWithoutOwnerWrite, IsAccessDeniedWhoeverRunsAndStaysAsItWas)
{
    test::WriteFile(output_, BytesOf("the older output"));
    ASSERT_EQ(::chmod(output_.c_str(), GetParam()), 0);
    test::RecordingReceiver receiver;

    try {
        ConvertFile(source_, true, receiver);
        ADD_FAILURE() << "the run did not fail";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.Code(), 5);
        EXPECT_STREQ(error.what(), "File access denied");
    }

    EXPECT_EQ(ReadFile(output_), BytesOf("the older output"));
    EXPECT_TRUE(receiver.starts.empty());
    EXPECT_EQ(test::OpenFileCount(), openFilesBefore_);
}

INSTANTIATE_TEST_SUITE_P(Modes, OutputWithoutOwnerWrite, testing::Values(0444, 0464, 0066),
                         [](const auto &info) { return "Mode0" + std::to_string(info.param >> 6) +
                                                       std::to_string((info.param >> 3) & 7) +
                                                       std::to_string(info.param & 7); });

TEST(OutputCreation, NoFileLeftOnTheDiskIsDiskFull)
{
    test::TemporaryFolder folder;
    // Room for the disk's root folder and the source, no more.
    test::SmallTmpfs disk(folder / "small", 1024 * 1024, 2);
    if (!disk.Mounted())
        GTEST_SKIP() << "no small disk: " << disk.WhyNot();
    const std::string source = folder / "small/report.prn";
    test::WriteFile(source, BytesOf("abc"));
    ASSERT_FALSE(std::ofstream(folder / "small/another")) << "the disk still has room for a file";

    const test::ChildOutcome outcome = ConvertInChild(source, 101, "Disk full");

    EXPECT_TRUE(outcome.exited && outcome.exitCode == FailedAsExpected) << outcome.Describe();
    EXPECT_FALSE(test::FileExists(MakeOutputName(source)));
}

long AddressSpaceKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long value = 0;
        if (key == "VmSize:" && status >> value)
            return value;
    }
    return -1;
}

// Allocates what the heap can give in pieces of 64 KiB, then gives back the
// last four, which are all that stay free: room for the small allocations of
// a run, never for a block buffer. Only for a child that ends soon after. The
// list of pieces is made before the limit, which leaves no room for it.
void TakeFreeMemoryButSmallPieces(std::vector<void *> &pieces)
{
    constexpr std::size_t Piece = 64 * 1024;
    while (pieces.size() < pieces.capacity()) {
        void *piece = std::malloc(Piece);
        if (piece == nullptr)
            break;
        pieces.push_back(piece);
    }
    for (std::size_t i = 0; i < 4 && !pieces.empty(); ++i) {
        std::free(pieces.back());
        pieces.pop_back();
    }
}

TEST(AllocationFailure, LeavesTheOlderOutputByteForByte)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's own reservations do not fit under an address-space limit";
#endif
    test::TemporaryFolder folder;
    const std::string source = folder / "report.prn";
    test::WriteFile(source, Bytes(3 * ConversionBlockSize, 0x8E));
    const std::string output = MakeOutputName(source);
    const Bytes older = BytesOf("the older output, every byte of it");
    test::WriteFile(output, older);

    const test::ChildOutcome outcome = test::RunInChild(
        [&] {
            // Room for small allocations, none for a block buffer: the memory the
            // heap holds free already is taken too, all but a few small pieces.
            std::vector<void *> pieces;
            pieces.reserve(1 << 16);
            const rlim_t limit = static_cast<rlim_t>(AddressSpaceKiB() + 64) * 1024;
            const rlimit tight {limit, limit};
            if (::setrlimit(RLIMIT_AS, &tight) != 0)
                return OtherFailure;
            TakeFreeMemoryButSmallPieces(pieces);
            test::RecordingReceiver receiver;
            try {
                ConvertFile(source, true, receiver);
            } catch (const std::bad_alloc &) {
                return receiver.starts.empty() ? FailedAsExpected : ReceiverCalled;
            } catch (...) {
                return OtherFailure;
            }
            return Completed;
        },
        Deadline);

    EXPECT_TRUE(outcome.exited && outcome.exitCode == FailedAsExpected) << outcome.Describe();
    EXPECT_EQ(ReadFile(output), older);
}

} // namespace
} // namespace kirilon
