// A UTF-8 source: its characters to each target, the ones without a place
// and invalid bytes refused with their offsets, the byte-order mark dropped,
// and characters cut by a block's end finished with the next block.

#include "test_files.h"
#include "conversion/block_converter.h"
#include "conversion/unconvertible_text.h"

#include <gtest/gtest.h>

#include <random>

namespace kirilon {
namespace {

using test::Bytes;
using test::BytesOf;

Bytes FromUtf8(const Bytes &source, OutputEncoding to, bool collapseSpaces = false, std::int64_t start = 0)
{
    BlockConverter converter({to, collapseSpaces, CodePage::Utf8});
    Bytes output(BlockConverter::OutputRoom(to, source.size()));
    output.resize(converter.Convert(source, output.data(), start));
    if (converter.HeldBack() > 0)
        throw UnconvertibleText::InvalidUtf8(start + static_cast<std::int64_t>(source.size() - converter.HeldBack()));
    return output;
}

struct Decoded {
    const char *name;
    const char *source;
    OutputEncoding to;
    bool collapseSpaces;
    const char *expected;
};

class Utf8Decoding : public testing::TestWithParam<Decoded> {};

TEST_P(Utf8Decoding, WritesTheTargetsBytes)
{
    EXPECT_EQ(FromUtf8(BytesOf(GetParam().source), GetParam().to, GetParam().collapseSpaces), BytesOf(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    testing::Values(
        Decoded{"LettersTo1251", "Счёт № 15", OutputEncoding::Cp1251, false, "\xD1\xF7\xB8\xF2 \xB9 15"},
        Decoded{"LettersTo866", "Счёт № 15", OutputEncoding::Cp866, false, "\x91\xE7\xF1\xE2 \xFC 15"},
        // What 1251 lacks and 866 has: its 866 byte, as the window writes it.
        Decoded{"BoxDrawingIn1251", "╔═╗ ∙√■", OutputEncoding::Cp1251, false, "\xC9\xCD\xBB \xF9\xFB\xFE"},
        Decoded{"ByteOrderMarkDropped", "\xEF\xBB\xBF\xD0\xB0", OutputEncoding::Cp1251, false, "\xE0"},
        Decoded{"ByteOrderMarkDroppedInUtf8", "\xEF\xBB\xBF" "ab", OutputEncoding::Utf8, false, "ab"},
        Decoded{"AMarkLaterIsACharacter", "a\xEF\xBB\xBF", OutputEncoding::Utf8, false, "a\xEF\xBB\xBF"},
        Decoded{"SpacesCollapsed", "a   b  \xD0\xB0", OutputEncoding::Cp1251, true, "a b \xE0"},
        Decoded{"NoBreakSpaceIsNoSpace", " \xC2\xA0 \xC2\xA0", OutputEncoding::Cp1251, true, " \xA0 \xA0"},
        Decoded{"Utf8ToUtf8Collapsed", "long    line          end ╚══", OutputEncoding::Utf8, true,
                "long line end ╚══"},
        Decoded{"FourByteToUtf8", "\xF0\x9F\x98\x80", OutputEncoding::Utf8, false, "\xF0\x9F\x98\x80"}),
    [](const auto &info) { return std::string(info.param.name); });

struct Refused {
    const char *name;
    const char *source;
    OutputEncoding to;
    const char *message;
};

class Utf8Refusal : public testing::TestWithParam<Refused> {};

// The offset counts from the start of the source, here a block at 1000.
TEST_P(Utf8Refusal, NamesTheCharacterAndItsOffset)
{
    try {
        FromUtf8(BytesOf(GetParam().source), GetParam().to, false, 1000);
        ADD_FAILURE() << "converted";
    } catch (const UnconvertibleText &failure) {
        EXPECT_STREQ(failure.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Refusal,
    testing::Values(
        Refused{"DashIn866", "abc\xE2\x80\x94", OutputEncoding::Cp866, "U+2014 at byte 1003 has no place in code page 866"},
        // 1251 has the dash; 866's box drawing goes to 1251, but a character neither has does not.
        Refused{"LatinInBoth", "\xD0\xB0\xC3\xA9", OutputEncoding::Cp1251, "U+00E9 at byte 1002 has no place in code page 1251"},
        Refused{"EuroIn866", "\xE2\x82\xAC", OutputEncoding::Cp866, "U+20AC at byte 1000 has no place in code page 866"},
        Refused{"LoneContinuation", "ab\x80", OutputEncoding::Utf8, "invalid UTF-8 at byte 1002"},
        Refused{"OverlongForm", "\xC0\x80", OutputEncoding::Utf8, "invalid UTF-8 at byte 1000"},
        Refused{"Surrogate", "a\xED\xA0\x80", OutputEncoding::Utf8, "invalid UTF-8 at byte 1001"},
        Refused{"PastTheLastCharacter", "\xF4\x90\x80\x80", OutputEncoding::Utf8, "invalid UTF-8 at byte 1000"},
        Refused{"LeadWithoutItsBytes", "\xD0z", OutputEncoding::Cp1251, "invalid UTF-8 at byte 1000"},
        Refused{"CutAtTheEnd", "ab\xE2\x95", OutputEncoding::Utf8, "invalid UTF-8 at byte 1002"}),
    [](const auto &info) { return std::string(info.param.name); });

// A text cut into blocks at every place, characters of two, three and four
// bytes among them: the same output as in one block.
TEST(Utf8Blocks, CharactersCutByABlockEdgeAreWrittenWhole)
{
    // 866 has no place for the four-byte character: its text goes without it.
    const std::pair<OutputEncoding, Bytes> texts[] = {
        {OutputEncoding::Utf8, BytesOf("Итого:  ╔══╗ 25° № 7 \xF0\x9F\x98\x80 ё  end")},
        {OutputEncoding::Cp866, BytesOf("Итого:  ╔══╗ 25° № 7 ё  end")},
    };
    for (const auto &[to, source] : texts) {
        const Bytes whole = FromUtf8(source, to, true);
        for (std::size_t first = 0; first <= source.size(); ++first) {
            for (std::size_t second = first; second <= source.size(); second += 3) {
                BlockConverter converter({to, true, CodePage::Utf8});
                Bytes output;
                std::size_t at = 0;
                for (const std::size_t end : {first, second, source.size()}) {
                    Bytes room(BlockConverter::OutputRoom(to, end - at));
                    room.resize(converter.Convert({source.data() + at, end - at}, room.data(), static_cast<std::int64_t>(at)));
                    output.insert(output.end(), room.begin(), room.end());
                    at = end;
                }
                EXPECT_EQ(converter.HeldBack(), 0u);
                ASSERT_EQ(output, whole) << "cut at " << first << " and " << second;
            }
        }
    }
}

// An invalid byte after a cut character is found at its own offset.
TEST(Utf8Blocks, AnInvalidSequenceAcrossAnEdgeFailsAtItsLead)
{
    BlockConverter converter({OutputEncoding::Utf8, false, CodePage::Utf8});
    Bytes room(64);
    const Bytes first = BytesOf("abc\xE2");
    EXPECT_EQ(converter.Convert(first, room.data(), 0), 3u);
    EXPECT_EQ(converter.HeldBack(), 1u);
    const Bytes second = BytesOf("zz");
    try {
        converter.Convert(second, room.data(), 4);
        ADD_FAILURE() << "converted";
    } catch (const UnconvertibleText &failure) {
        EXPECT_STREQ(failure.what(), "invalid UTF-8 at byte 3");
    }
}

} // namespace
} // namespace kirilon
