/*
 * Has iconv decode one file of high bytes under each of six code page names and compares the
 * characters, one by one, with the program's own table for that page.
 */
#include "iconv.h"
#include "test_files.h"
#include "codepages/cp1251.h"
#include "codepages/cp866.h"
#include "codepages/ibm855.h"
#include "codepages/iso_8859_5.h"
#include "codepages/koi8_r.h"
#include "codepages/mac_cyrillic.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

namespace kirilon {
namespace {

using test::Bytes;

// The tables of the code pages are iconv's.
TEST(CodePageTables, AreIconvs)
{
    test::TemporaryFolder folder;
    Bytes high;
    for (int value = 0x80; value < 0x100; ++value)
        if (value != 0x98)   // the one byte 1251 leaves undefined
            high.push_back(static_cast<std::uint8_t>(value));
    // The same bytes serve every page, so 0x98 is compared in none of them.
    test::WriteFile(folder / "high.txt", high);
    const struct {
        const char *name;
        const HighHalf &characters;
    } pages[] = {{"CP866", Cp866Characters}, {"CP1251", Cp1251Characters}, {"KOI8-R", Koi8RCharacters},
                   {"ISO-8859-5", Iso8859_5Characters}, {"MACCYRILLIC", MacCyrillicCharacters},
                   {"IBM855", Ibm855Characters}};
    for (const auto &page : pages) {
        const Bytes utf8 = test::IconvToUtf8(page.name, folder / "high.txt", folder / "iconv.txt");
        const std::u32string characters = DecodeUtf8({reinterpret_cast<const char *>(utf8.data()), utf8.size()});
        // Characters and bytes are paired by position below, so both must number 127 before any is
        // indexed.
        ASSERT_EQ(characters.size(), high.size()) << page.name;
        // The table index comes from the byte, as positions shift after the gap: high[24] is 0x99,
        // entry 25.
        for (std::size_t index = 0; index < high.size(); ++index)
            EXPECT_EQ(characters[index], page.characters[high[index] - 0x80]) << page.name << " byte " << int(high[index]);
    }
}

} // namespace
} // namespace kirilon
