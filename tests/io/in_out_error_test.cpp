#include "test_files.h"
#include "io/in_out_error.h"
#ifndef _WIN32
#include "io/error_code_posix.h"
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace kirilon {
namespace {

struct MessageCase {
    int code;
    const char *message;
};

class InOutErrorMessage : public testing::TestWithParam<MessageCase> {};

TEST_P(InOutErrorMessage, CarriesTheCodeAndItsText)
{
    const EInOutError error(GetParam().code);
    EXPECT_EQ(error.Code(), GetParam().code);
    EXPECT_STREQ(error.what(), GetParam().message);
    EXPECT_EQ(EInOutError::MessageFor(GetParam().code), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Codes, InOutErrorMessage,
                         testing::Values(MessageCase{2, "File not found"}, MessageCase{3, "Invalid filename"},
                                         MessageCase{4, "Too many open files"}, MessageCase{5, "File access denied"},
                                         MessageCase{100, "Read beyond end of file"}, MessageCase{101, "Disk full"},
                                         MessageCase{21, "I/O error 21"}, MessageCase{0, "I/O error 0"},
                                         MessageCase{102, "I/O error 102"}, MessageCase{-7, "I/O error -7"}));

TEST(InOutError, IsAStandardFailureWithItsOwnText)
{
    try {
        throw EInOutError(5, "Output file would overwrite the source");
    } catch (const std::runtime_error &failure) {
        EXPECT_STREQ(failure.what(), "Output file would overwrite the source");
        EXPECT_EQ(dynamic_cast<const EInOutError &>(failure).Code(), 5);
    }
}

// Windows' own codes are mapped in win_error_code_test.cpp.
#ifndef _WIN32
struct ErrnoCase {
    const char *name;
    int error;
    bool folderExists;
    int code;
    int writeCode;
    int openOutputCode;
};

class ErrnoMapping : public testing::TestWithParam<ErrnoCase> {
protected:
    test::TemporaryFolder folder_;
};

TEST_P(ErrnoMapping, GivesTheFileCode)
{
    const std::string path = GetParam().folderExists ? folder_ / "a.prn" : folder_ / "missing/a.prn";
    EXPECT_EQ(InOutCodeFromErrno(GetParam().error, path), GetParam().code);
    EXPECT_EQ(InOutCodeFromWriteErrno(GetParam().error, path), GetParam().writeCode);
    EXPECT_EQ(InOutCodeFromErrno(GetParam().error, path, FileStep::OpenOutput), GetParam().openOutputCode);
}

INSTANTIATE_TEST_SUITE_P(
    Errnos, ErrnoMapping,
    testing::Values(ErrnoCase{"MissingFile", ENOENT, true, 2, 2, 2}, ErrnoCase{"MissingFolder", ENOENT, false, 3, 3, 3},
                    ErrnoCase{"NotAFolder", ENOTDIR, true, 3, 3, 3},
                    // A name longer than the file system takes, a loop of links in the
                    // folder part (a.prn itself is no link here).
                    ErrnoCase{"NameTooLong", ENAMETOOLONG, true, 3, 3, 3},
                    ErrnoCase{"LoopOfLinks", ELOOP, true, 3, 3, 3},
                    ErrnoCase{"ProcessOutOfHandles", EMFILE, true, 4, 4, 4},
                    ErrnoCase{"SystemOutOfHandles", ENFILE, true, 4, 4, 4}, ErrnoCase{"Denied", EACCES, true, 5, 5, 5},
                    ErrnoCase{"NotPermitted", EPERM, true, 5, 5, 5},
                    ErrnoCase{"ReadOnlyFileSystem", EROFS, true, 5, 5, 5},
                    // A full disk is full at every step, creating the output included.
                    ErrnoCase{"NoSpace", ENOSPC, true, 101, 101, 101}, ErrnoCase{"Quota", EDQUOT, true, 101, 101, 101},
                    // Only a folder under the output's name is an access denied.
                    ErrnoCase{"IsAFolder", EISDIR, true, EISDIR, EISDIR, 5},
                    ErrnoCase{"TooBig", EFBIG, true, EFBIG, EFBIG, EFBIG},
                    ErrnoCase{"NoSuchDevice", ENXIO, true, ENXIO, ENXIO, ENXIO}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ErrnoMapping, AnUnmappedErrnoKeepsTheGeneralTextEvenWhereItsNumberHasATextOfItsOwn)
{
    // EIO is 5 on Linux: a failing disk must not read "File access denied".
    ASSERT_EQ(EIO, 5);
    const EInOutError ioError = InOutErrorFromErrno(EIO, "/tmp/a.prn");
    EXPECT_EQ(ioError.Code(), 5);
    EXPECT_STREQ(ioError.what(), "I/O error 5");

    EXPECT_STREQ(InOutErrorFromErrno(EACCES, "/tmp/a.prn").what(), "File access denied");
    EXPECT_STREQ(InOutErrorFromErrno(EISDIR, "/tmp/a.prn").what(), "I/O error 21");
    EXPECT_STREQ(InOutErrorFromWriteErrno(ENOSPC, "/tmp/a.prn").what(), "Disk full");
    EXPECT_STREQ(InOutErrorFromWriteErrno(EIO, "/tmp/a.prn").what(), "I/O error 5");
}

// Opened without following a link at its own name, the output fails with
// ELOOP there: that is the link's refusal, "access denied".
TEST(ErrnoMapping, ALoopAtALinkNamedAsTheOutputIsAccessDenied)
{
    test::TemporaryFolder folder;
    std::filesystem::create_symlink("elsewhere", folder / "a_c.prn");
    EXPECT_EQ(InOutCodeFromErrno(ELOOP, folder / "a_c.prn", FileStep::OpenOutput), 5);
    EXPECT_STREQ(InOutErrorFromErrno(ELOOP, folder / "a_c.prn", FileStep::OpenOutput).what(), "File access denied");
    EXPECT_EQ(InOutCodeFromErrno(ELOOP, folder / "a_c.prn"), 3);
}

TEST(ErrnoMapping, TheStepGivesSomeErrnosTheirText)
{
    EXPECT_STREQ(InOutErrorFromErrno(ENOSPC, "/tmp/a.prn", FileStep::OpenOutput).what(), "Disk full");
    EXPECT_STREQ(InOutErrorFromErrno(EDQUOT, "/tmp/a.prn").what(), "Disk full");
    EXPECT_STREQ(InOutErrorFromErrno(EISDIR, "/tmp/a.prn", FileStep::OpenOutput).what(), "File access denied");
    // A socket or a device without a driver refuses to open as a source.
    const EInOutError socket = InOutErrorFromErrno(ENXIO, "/tmp/a.prn", FileStep::OpenSource);
    EXPECT_EQ(socket.Code(), 5);
    EXPECT_STREQ(socket.what(), "Not a regular file");
    EXPECT_STREQ(InOutErrorFromErrno(ENXIO, "/tmp/a.prn").what(), "I/O error 6");
}

#endif

} // namespace
} // namespace kirilon
