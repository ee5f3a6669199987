// Conversions there and back: what one pair writes, the way back reads as it was.

#include "test_files.h"
#include "conversion/block_converter.h"
#include "conversion/letter_table.h"

#include <gtest/gtest.h>

namespace kirilon {
namespace {

using test::Bytes;

Bytes Converted(const Bytes &source, CodePage from, OutputEncoding to, bool collapseSpaces = false)
{
    BlockConverter converter({to, collapseSpaces, from});
    Bytes output(BlockConverter::OutputRoom(to, source.size()));
    output.resize(converter.Convert(source, output.data()));
    return output;
}

Bytes EveryByteValue()
{
    Bytes bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

// The bytes of `page` whose character `other` has too (none that `page`
// leaves undefined).
Bytes BytesAlsoIn(CodePage page, CodePage other)
{
    Bytes bytes;
    for (int value = 0; value < 256; ++value) {
        const char32_t character = CharacterOf(*CharactersOf(page), static_cast<std::uint8_t>(value));
        if ((value < 0x80 || character != 0) && ByteOf(*CharactersOf(other), character) >= 0)
            bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// A report line as the window's users have them: letters, the shared
// symbols, box drawing and the signs 1251 lacks, runs of spaces.
const Bytes Report = test::BytesOf("\xC9\xCD\xCD\xBB \x91\xE7\xF1\xE2 \xFC 15   25\xF8 \xF2\xF7\xFF\xF9\xFB\xFE\xB0\xDB\r\n");

struct RoundTrip {
    const char *name;
    Bytes source;
    Bytes there;     // the first conversion's output...
    Bytes back;      // ...and what the way back must give
};

TEST(RoundTrips, GiveWhatTheyStartedFrom)
{
    const Bytes all = EveryByteValue();
    const Bytes koi8 = BytesAlsoIn(CodePage::Koi8R, CodePage::Cp1251);
    const RoundTrip trips[] = {
        // 866 to UTF-8 and back: every byte exact.
        {"866 to UTF-8 to 866", all, Converted(Converted(all, CodePage::Cp866, OutputEncoding::Utf8), CodePage::Utf8, OutputEncoding::Cp866), all},
        // KOI8-R through 1251: the UTF-8 of the 1251 copy is the UTF-8 of the KOI8-R source.
        {"KOI8-R to 1251 to UTF-8", koi8,
         Converted(Converted(koi8, CodePage::Koi8R, OutputEncoding::Cp1251), CodePage::Cp1251, OutputEncoding::Utf8),
         Converted(koi8, CodePage::Koi8R, OutputEncoding::Utf8)},
        // The window's 1251 copy of a report is the UTF-8 copy's 1251 form.
        {"window's 1251 = UTF-8 copy to 1251", Report,
         Converted(Converted(Report, CodePage::Cp866, OutputEncoding::Utf8, true), CodePage::Utf8, OutputEncoding::Cp1251),
         Converted(Report, CodePage::Cp866, OutputEncoding::Cp1251, true)},
        {"window's 1251 of every byte = UTF-8 copy to 1251", all,
         Converted(Converted(all, CodePage::Cp866, OutputEncoding::Utf8), CodePage::Utf8, OutputEncoding::Cp1251),
         Converted(all, CodePage::Cp866, OutputEncoding::Cp1251)},
        // 1251 to UTF-8 and back, the one undefined byte aside.
        {"1251 to UTF-8 to 1251", BytesAlsoIn(CodePage::Cp1251, CodePage::Cp1251),
         Converted(Converted(BytesAlsoIn(CodePage::Cp1251, CodePage::Cp1251), CodePage::Cp1251, OutputEncoding::Utf8),
                   CodePage::Utf8, OutputEncoding::Cp1251),
         BytesAlsoIn(CodePage::Cp1251, CodePage::Cp1251)},
    };
    for (const RoundTrip &trip : trips)
        EXPECT_EQ(trip.there, trip.back) << trip.name;
    // The report's symbols took their 1251 bytes; the window writes the same.
    Bytes window;
    for (const std::uint8_t byte : Report)
        window.push_back(LetterMap[byte]);
    EXPECT_EQ(Converted(Report, CodePage::Cp866, OutputEncoding::Cp1251), window);
}

// Every single-byte source straight to a single-byte target is the same as
// by way of UTF-8, for every byte that has a place there.
TEST(RoundTrips, StraightIsTheSameAsByWayOfUtf8)
{
    for (const CodePage source : {CodePage::Cp866, CodePage::Cp1251, CodePage::Koi8R, CodePage::Iso8859_5,
                                  CodePage::MacCyrillic, CodePage::Ibm855}) {
        for (const OutputEncoding target : {OutputEncoding::Cp1251, OutputEncoding::Cp866}) {
            const Bytes bytes = BytesAlsoIn(source, target == OutputEncoding::Cp866 ? CodePage::Cp866 : CodePage::Cp1251);
            EXPECT_EQ(Converted(bytes, source, target),
                      Converted(Converted(bytes, source, OutputEncoding::Utf8), CodePage::Utf8, target))
                << CodePageName(source) << " to " << CodePageName(PageOf(target));
        }
    }
}

} // namespace
} // namespace kirilon
