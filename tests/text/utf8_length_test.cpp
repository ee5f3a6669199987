#include "text/utf8.h"

#include <gtest/gtest.h>

namespace kirilon {
namespace {

// A terminal's columns: one per character, whatever its length in bytes.
TEST(Utf8Length, CountsCharactersNotBytes)
{
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Length("files: 3"), 8u);
    EXPECT_EQ(Utf8Length("файлов: 3"), 9u);
    EXPECT_EQ(Utf8Length("\xE2\x95\x90 \xF0\x9F\x98\x80"), 3u);   // U+2550, a space, U+1F600
}

TEST(Utf8Prefix, CutsBetweenCharacters)
{
    EXPECT_EQ(Utf8Prefix("файлов", 3), "фай");
    EXPECT_EQ(Utf8Prefix("ab\xE2\x95\x90" "c", 3), "ab\xE2\x95\x90");
    EXPECT_EQ(Utf8Prefix("abc", 5), "abc");
    EXPECT_EQ(Utf8Prefix("абв", 0), "");
}

} // namespace
} // namespace kirilon
