/*
 * Gives a test file two fixed times and reads a file's status back, so that tests can compare
 * dates to the nanosecond.
 */
#include "dated_files_posix.h"

#include <gtest/gtest.h>

#include <fcntl.h>

namespace kirilon::test {

void Date(const std::string &path)
{
    // utimensat takes the access time first, the modification time second.
    const timespec times[2] = {Accessed, Modified};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct stat StatusOf(const std::string &path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

bool SameTime(const timespec &left, const timespec &right)
{
    return left.tv_sec == right.tv_sec && left.tv_nsec == right.tv_nsec;
}

} // namespace kirilon::test
