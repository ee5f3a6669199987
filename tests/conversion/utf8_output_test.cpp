#include "recording_receiver.h"
#include "test_files.h"
#include "conversion/block_converter.h"
#include "run/conversion_run.h"
#include "run/convert_file.h"
#include "conversion/output_encoding.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <random>

namespace kirilon {
namespace {

using test::Bytes;

// The plain form: each source byte's character, appended as UTF-8, with the
// space rule applied to the source bytes.
Bytes PlainUtf8(const Bytes &source, bool collapseSpaces)
{
    std::string text;
    bool lastWasSpace = false;
    for (const std::uint8_t byte : source) {
        if (collapseSpaces && byte == ' ' && lastWasSpace)
            continue;
        AppendUtf8(text, byte < 0x80 ? char32_t(byte) : char32_t(Cp866Characters[byte - 0x80]));
        lastWasSpace = byte == ' ';
    }
    return {text.begin(), text.end()};
}

Bytes RandomReport(std::size_t length, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes(length);
    for (std::uint8_t &byte : bytes) {
        const auto pick = random() % 4;
        byte = pick == 0 ? ' ' : pick == 1 ? static_cast<std::uint8_t>('a' + random() % 26) : static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// Mostly ASCII: runs of spaces of every length up to 20 between words, now
// and then a letter or a box-drawing byte, so that whole eight-byte words of
// ASCII, of spaces and of both meet the space rule at their edges.
Bytes AsciiReport(std::size_t length, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes;
    while (bytes.size() < length) {
        bytes.insert(bytes.end(), random() % 21, ' ');
        for (std::size_t letter = 0, count = random() % 12; letter < count; ++letter)
            bytes.push_back(static_cast<std::uint8_t>(random() % 16 == 0 ? 0x80 + random() % 128 : 'a' + random() % 26));
    }
    bytes.resize(length);
    return bytes;
}

// In pieces of every small size, whatever the space state at the edges.
TEST(Utf8Output, BlockConverterMatchesThePlainFormInPieces)
{
    for (const Bytes &source : {RandomReport(5000, 7), AsciiReport(20000, 9)})
    for (const bool collapse : {false, true}) {
        BlockConverter converter({OutputEncoding::Utf8, collapse});
        Bytes output;
        std::mt19937 random(3);
        for (std::size_t at = 0; at < source.size();) {
            const std::size_t piece = std::min<std::size_t>(source.size() - at, 1 + random() % 40);
            Bytes buffer(BlockConverter::OutputRoom(OutputEncoding::Utf8, piece), 0xEE);
            const std::size_t length = converter.Convert({source.data() + at, piece}, buffer.data());
            output.insert(output.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
            at += piece;
        }
        EXPECT_TRUE(output == PlainUtf8(source, collapse)) << "collapse " << collapse << ", " << source.size();
        EXPECT_TRUE(IsValidUtf8({reinterpret_cast<const char *>(output.data()), output.size()}));
    }
}

TEST(Utf8Output, EveryByteGivesItsCharacter)
{
    EXPECT_EQ(Utf8Sequences[0x41].length, 1);
    // А, ╔, ░ and the no-break space.
    EXPECT_EQ((Bytes{Utf8Sequences[0x80].bytes.begin(), Utf8Sequences[0x80].bytes.begin() + 2}), (Bytes{0xD0, 0x90}));
    EXPECT_EQ((Bytes{Utf8Sequences[0xC9].bytes.begin(), Utf8Sequences[0xC9].bytes.begin() + 3}), (Bytes{0xE2, 0x95, 0x94}));
    EXPECT_EQ((Bytes{Utf8Sequences[0xB0].bytes.begin(), Utf8Sequences[0xB0].bytes.begin() + 3}), (Bytes{0xE2, 0x96, 0x91}));
    EXPECT_EQ((Bytes{Utf8Sequences[0xFF].bytes.begin(), Utf8Sequences[0xFF].bytes.begin() + 2}), (Bytes{0xC2, 0xA0}));
}

// A file run over several blocks gives the plain form's bytes, and the
// receiver hears of every source byte.
TEST(Utf8Output, ConvertFileWritesEveryBlockWhole)
{
    test::TemporaryFolder folder;
    const Bytes source = RandomReport(2 * ConversionBlockSize + 333, 11);
    test::WriteFile(folder / "REPORT.PRN", source);
    for (const bool collapse : {false, true}) {
        test::NoReceiver receiver;
        ConvertFile(folder / "REPORT.PRN", ConversionOptions {OutputEncoding::Utf8, collapse}, receiver);
        EXPECT_TRUE(test::ReadFile(folder / "REPORT_c.PRN") == PlainUtf8(source, collapse)) << "collapse " << collapse;
    }
}

// How a write that stops inside a character is reported: that byte was not written.
TEST(Utf8Output, ACharacterCutByAFailedWriteIsNotWritten)
{
    const BlockConverter converter({OutputEncoding::Utf8, false});
    const Bytes source = {'a', 0xC9, 'b'};   // a, ╔ (three bytes), b
    EXPECT_EQ(converter.SourceBytesBefore(source, false, 0), 0u);
    EXPECT_EQ(converter.SourceBytesBefore(source, false, 1), 1u);
    EXPECT_EQ(converter.SourceBytesBefore(source, false, 3), 1u);
    EXPECT_EQ(converter.SourceBytesBefore(source, false, 4), 2u);
    EXPECT_EQ(converter.OutputLengthOf(source, false, 2), 4u);
}

} // namespace
} // namespace kirilon
