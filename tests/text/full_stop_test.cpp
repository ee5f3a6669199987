/*
 * Checks, for each text, both the finished sentence and the separate question whether a full stop
 * is needed.
 */
#include "text/full_stop.h"

#include <gtest/gtest.h>

#include <string>

namespace kirilon {
namespace {

struct FullStopCase {
    const char *text;
    const char *finished;
};

class FullStop : public testing::TestWithParam<FullStopCase> {};

TEST_P(FullStop, FollowsTheLastCharacterCode)
{
    EXPECT_EQ(WithFullStop(GetParam().text), GetParam().finished);
    // The two functions must agree: a stop is needed exactly when adding one changes the text.
    EXPECT_EQ(NeedsFullStop(GetParam().text), std::string(GetParam().text) != GetParam().finished);
}

// The cases lie around the code of the full stop, 46. "/" at 47 and "?" at 63 get one; "-" at 45,
// ")", "!" and a space do not. Cyrillic ends in a byte above 127, which must count as high, not as
// a negative char.
INSTANTIATE_TEST_SUITE_P(Texts, FullStop,
                         testing::Values(FullStopCase{"File access denied", "File access denied."},
                                         FullStopCase{"Файл не найден", "Файл не найден."},
                                         FullStopCase{"I/O error 32", "I/O error 32."},
                                         FullStopCase{"Why?", "Why?."},
                                         FullStopCase{"a/", "a/."},
                                         FullStopCase{"Done.", "Done."},
                                         FullStopCase{"Stop!", "Stop!"},
                                         FullStopCase{"(code 5)", "(code 5)"},
                                         FullStopCase{"re-", "re-"},
                                         FullStopCase{"Trailing ", "Trailing "},
                                         FullStopCase{"", ""}));

} // namespace
} // namespace kirilon
