#pragma once

#include <string>
#include <sys/stat.h>
#include <time.h>

namespace kirilon::test {

// 2001-05-06 07:08:09.123456789 and a day later, UTC: the dates a test gives
// a source, far from any run's.
inline constexpr timespec Modified {989132889, 123456789};
inline constexpr timespec Accessed {989219289, 987654321};

// Gives `path` the times above.
void Date(const std::string &path);

// What lstat says of `path` (a failure fails the test).
struct stat StatusOf(const std::string &path);

bool SameTime(const timespec &left, const timespec &right);

} // namespace kirilon::test
