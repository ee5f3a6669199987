/*
 * Runs masks against names from a table, then checks when a mask counts as empty. Each row builds
 * a new NameMask, so no row depends on another.
 */
#include "text/name_mask.h"

#include <gtest/gtest.h>

namespace kirilon {
namespace {

struct MaskCase {
    const char *mask;
    const char *name;
    bool matches;
};

class NameMaskMatch : public testing::TestWithParam<MaskCase> {};

TEST_P(NameMaskMatch, FollowsTheDosPatternRulesWithLetterCaseIgnored)
{
    // The mask and the name are added to the message because the generated case names carry just
    // an index.
    EXPECT_EQ(NameMask(GetParam().mask).Matches(GetParam().name), GetParam().matches)
        << GetParam().mask << " against " << GetParam().name;
}

// "*.*" takes a name without a dot, and "REPORT.*" takes "report" but not "reports". "?" stands
// for one character, not one byte: "?.prn" takes "Ж.prn", whose first letter is two bytes in
// UTF-8. Letter case is ignored beyond ASCII, yet "Ё" and "Е" stay different letters. One matching
// pattern of a list is enough, empty ones are skipped, and an empty mask matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameMaskMatch,
    testing::Values(
        MaskCase{"*.prn", "report.prn", true},
        MaskCase{"*.prn", "REPORT.PRN", true},
        MaskCase{"*.prn", "ОТЧЕТ.PRN", true},
        MaskCase{"*.prn", "report.prn.bak", false},
        MaskCase{"*.prn", "reportprn", false},
        MaskCase{"*.prn", ".prn", true},
        MaskCase{"*.*", "README", true},
        MaskCase{"*.*", "a.b.c", true},
        MaskCase{"REPORT.*", "report", true},
        MaskCase{"REPORT.*", "report.txt", true},
        MaskCase{"REPORT.*", "reports", false},
        MaskCase{"отчет*.prn", "ОТЧЕТ_2001.PRN", true},
        MaskCase{"ОТЧЁТ.*", "отчёт.txt", true},
        MaskCase{"ОТЧЁТ.*", "отчет.txt", false},
        MaskCase{"r?port.prn", "REPORT.prn", true},
        MaskCase{"r?port.prn", "rport.prn", false},
        MaskCase{"?.prn", "Ж.prn", true},
        MaskCase{"*a*b*c", "xxaxxbxxbxxc", true},
        MaskCase{"*a*b*c", "xxaxxbxxbxxd", false},
        MaskCase{"*.txt;*.prn", "a.PRN", true},
        MaskCase{"*.txt;*.prn", "a.TXT", true},
        MaskCase{"*.txt;*.prn", "a.doc", false},
        MaskCase{";;*.prn;", "a.prn", true},
        MaskCase{"", "a.prn", false},
        MaskCase{"ÄÖÜ.prn", "äöü.PRN", true},
        MaskCase{"ΑΒΓ.prn", "αβγ.prn", true}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

} // namespace
} // namespace kirilon

namespace kirilon {
namespace {

// A mask is empty when no pattern is left between its separators.
TEST(NameMaskPatterns, EmptyOnlyWithoutAPattern)
{
    // Separators alone leave nothing to match with, however many there are.
    EXPECT_TRUE(NameMask("").IsEmpty());
    EXPECT_TRUE(NameMask(";").IsEmpty());
    EXPECT_TRUE(NameMask(";;;").IsEmpty());
    EXPECT_FALSE(NameMask(";*.prn").IsEmpty());
    EXPECT_FALSE(NameMask("?").IsEmpty());
}

} // namespace
} // namespace kirilon
