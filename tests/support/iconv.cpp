/*
 * Runs the iconv command through the shell and reads its output file back; a non-zero status fails
 * the test.
 */
#include "iconv.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kirilon::test {

Bytes IconvToUtf8(const std::string &codePage, const std::string &from, const std::string &to)
{
    const std::string command = "iconv -f " + codePage + " -t UTF-8 '" + from + "' > '" + to + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(to);
}

} // namespace kirilon::test
