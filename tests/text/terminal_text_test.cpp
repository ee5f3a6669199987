#include "text/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kirilon {
namespace {

struct TerminalCase {
    const char *name;
    std::string text;
    std::string shown;
};

class TerminalText : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalText, EscapesWhatATerminalWouldActOn)
{
    EXPECT_EQ(EscapedForTerminal(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TerminalText,
    testing::Values(
        TerminalCase{"PlainName", "/srv/archive/REPORT.PRN", "/srv/archive/REPORT.PRN"},
        TerminalCase{"BackslashStays", "C:\\DATA\\REPORT.PRN", "C:\\DATA\\REPORT.PRN"},
        TerminalCase{"CyrillicStays", "отчёт_c.prn", "отчёт_c.prn"},
        TerminalCase{"EscapeSequence", "a\x1b[2Jb.prn", "a\\033[2Jb.prn"},
        TerminalCase{"NewlineAndReturn", "a\nb\rc.prn", "a\\nb\\rc.prn"},
        TerminalCase{"TabBellBackspace", "\t\a\b\v\f", "\\t\\a\\b\\v\\f"},
        TerminalCase{"Delete", std::string("a\x7F", 2), "a\\177"},
        TerminalCase{"NulAndUnitSeparator", std::string("\0\x1F", 2), "\\000\\037"},
        // U+009B is a CSI of its own on terminals that take C1 controls.
        TerminalCase{"C1ControlInUtf8", "a\xC2\x9B" "2Jb", "a\\302\\2332Jb"},
        TerminalCase{"NoBreakSpaceStays", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
        // A DOS name's bytes are no UTF-8: each one is shown by its number.
        TerminalCase{"Code866Bytes", "\x8E\x92\x97.PRN", "\\216\\222\\227.PRN"},
        TerminalCase{"CutSequence", "a\xD0", "a\\320"},
        TerminalCase{"Overlong", "\xC0\xAF", "\\300\\257"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace kirilon
