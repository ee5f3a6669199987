/*
 * Checks the name given to a converted file: "_c" goes before the first dot of the last path part,
 * or at the end when that part has no dot. Each row is a source path and the path expected from
 * it. A block of rows depends on the platform, since Windows and Linux disagree on which
 * characters end a folder. The function gets no more than a string, so none of these paths has to
 * exist.
 */
#include "text/output_name.h"

#include <gtest/gtest.h>

namespace kirilon {
namespace {

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// nothing but letters, digits and underscores, as googletest demands.
struct NameCase {
    const char *name;
    const char *source;
    const char *expected;
};

class MakeOutputNameCase : public testing::TestWithParam<NameCase> {};

TEST_P(MakeOutputNameCase, PutsUnderscoreCBeforeTheFirstDotOfTheFileName)
{
    EXPECT_EQ(MakeOutputName(GetParam().source), GetParam().expected);
}

// The dot searched for is the first one after the folder: "REPORT.2001.PRN" gives
// "REPORT_c.2001.PRN", while the dot in "/old.dir/REPORT" is passed over and "_c" goes to the end.
// In "/data/.PRN" the first dot opens the name, which leaves "_c.PRN". A name that already ends in
// "_c" gets a second one, so converting a result again does not give its own source's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, MakeOutputNameCase,
    testing::Values(NameCase{"Extension", "/data/REPORT.PRN", "/data/REPORT_c.PRN"},
                    NameCase{"NoExtension", "/data/REPORT", "/data/REPORT_c"},
                    NameCase{"SeveralDots", "/data/REPORT.2001.PRN", "/data/REPORT_c.2001.PRN"},
                    NameCase{"DottedFolder", "/old.dir/REPORT.PRN", "/old.dir/REPORT_c.PRN"},
                    NameCase{"DottedFolderNoExtension", "/old.dir/REPORT", "/old.dir/REPORT_c"},
                    NameCase{"OnlyExtension", "/data/.PRN", "/data/_c.PRN"},
                    NameCase{"AlreadyConverted", "/data/REPORT_c.PRN", "/data/REPORT_c_c.PRN"},
                    NameCase{"NoFolder", "report.prn", "report_c.prn"},
                    NameCase{"NoFolderNoDot", "report", "report_c"},
                    NameCase{"RootFolder", "/report.prn", "/report_c.prn"},
#ifdef _WIN32
                    // "\", "/" and a drive's ":" all end a folder on Windows.
                    NameCase{"DriveExtension", "C:\\DATA\\REPORT.PRN", "C:\\DATA\\REPORT_c.PRN"},
                    NameCase{"DriveNoExtension", "C:\\DATA\\REPORT", "C:\\DATA\\REPORT_c"},
                    NameCase{"DriveSeveralDots", "C:\\DATA\\REPORT.2001.PRN", "C:\\DATA\\REPORT_c.2001.PRN"},
                    NameCase{"DriveDottedFolder", "C:\\OLD.DIR\\REPORT.PRN", "C:\\OLD.DIR\\REPORT_c.PRN"},
                    NameCase{"DriveDottedFolderNoExtension", "C:\\OLD.DIR\\REPORT", "C:\\OLD.DIR\\REPORT_c"},
                    NameCase{"DriveOnlyExtension", "C:\\DATA\\.PRN", "C:\\DATA\\_c.PRN"},
                    NameCase{"DriveAlreadyConverted", "C:\\DATA\\REPORT_c.PRN", "C:\\DATA\\REPORT_c_c.PRN"},
                    NameCase{"DriveRelative", "C:REPORT.PRN", "C:REPORT_c.PRN"},
                    NameCase{"DriveRelativeNoExtension", "D:REPORT", "D:REPORT_c"},
                    NameCase{"SlashAfterBackslash", "C:\\OLD.DIR/REPORT", "C:\\OLD.DIR/REPORT_c"},
                    NameCase{"BackslashAfterSlash", "C:/OLD.DIR\\REPORT", "C:/OLD.DIR\\REPORT_c"},
                    NameCase{"Share", "\\\\server\\old.dir\\REPORT", "\\\\server\\old.dir\\REPORT_c"},
                    NameCase{"LongPathPrefix", "\\\\?\\C:\\OLD.DIR\\REPORT.PRN", "\\\\?\\C:\\OLD.DIR\\REPORT_c.PRN"},
#else
                    // "\" and ":" are ordinary characters of a Linux file name.
                    NameCase{"BackslashIsNoSeparator", "/data/old.dir\\REPORT", "/data/old_c.dir\\REPORT"},
                    NameCase{"ColonIsNoSeparator", "/data/old.dir:REPORT", "/data/old_c.dir:REPORT"},
#endif
                    NameCase{"KeepsCaseAndCyrillic", "/Data/\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.Prn",
                             "/Data/\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82_c.Prn"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace kirilon
