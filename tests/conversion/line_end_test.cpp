// The line-end rule after every kernel, against a plain rewrite of the whole
// converted text, in blocks cut at every place a CR or an LF can fall.

#include "test_files.h"
#include "conversion/block_converter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kirilon {
namespace {

using test::Bytes;

struct LineEndCase {
    OutputEncoding encoding;
    bool collapseSpaces;
    LineEnds ends;
};

std::string CaseName(const testing::TestParamInfo<LineEndCase> &info)
{
    const LineEndCase &param = info.param;
    return std::string(param.encoding == OutputEncoding::Utf8 ? "Utf8" : "Cp1251")
           + (param.collapseSpaces ? "Collapsed" : "AsIs") + (param.ends == LineEnds::Lf ? "ToLf" : "ToCrlf");
}

std::vector<LineEndCase> Cases()
{
    std::vector<LineEndCase> cases;
    for (const auto encoding : {OutputEncoding::Cp1251, OutputEncoding::Utf8})
        for (const bool collapse : {true, false})
            for (const auto ends : {LineEnds::Lf, LineEnds::Crlf})
                cases.push_back({encoding, collapse, ends});
    return cases;
}

// Texts with line ends of every kind: CR LF, LF alone, CR alone, CR CR LF,
// LF CR, with spaces and Cyrillic letters (one, two and three UTF-8 bytes)
// between them: one byte in `sparseness` or so is a CR or an LF, so that
// both the bytes next to each other and the long runs between line ends
// (which pass sixteen at a time) show.
Bytes LineEndText(unsigned seed, std::size_t length, unsigned sparseness = 3)
{
    static constexpr std::uint8_t Ends[] = {'\r', '\n'};
    static constexpr std::uint8_t Others[] = {' ', ' ', 'a', 0x80, 0xAF, 0xE0, 0xC4, 0xFF};
    std::mt19937 random(seed);
    Bytes text(length);
    for (std::uint8_t &byte : text)
        byte = random() % sparseness == 0 ? Ends[random() % 2] : Others[random() % sizeof Others];
    return text;
}

class LineEndRule : public testing::TestWithParam<LineEndCase> {
protected:
    ConversionOptions Options() const
    {
        return {.encoding = GetParam().encoding, .collapseSpaces = GetParam().collapseSpaces, .lineEnds = GetParam().ends};
    }

    Bytes Expected(const Bytes &text) const
    {
        BlockConverter plain({.encoding = GetParam().encoding, .collapseSpaces = GetParam().collapseSpaces});
        Bytes converted(BlockConverter::OutputRoom(GetParam().encoding, text.size()));
        converted.resize(plain.ConvertByteByByte(text, converted.data()));
        return test::WithLineEnds(converted, GetParam().ends);
    }

    // In pieces of random sizes (none, one byte, a few chunks), each in a
    // buffer of just the room the options ask for, so that the kernels and
    // the rule must keep inside it.
    Bytes InPieces(const Bytes &text, KernelLevel level, bool byteByByte, unsigned seed) const
    {
        BlockConverter converter(Options(), level);
        std::mt19937 random(seed);
        Bytes output;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t piece = std::min<std::size_t>(text.size() - at, random() % 700);
            Bytes room(BlockConverter::OutputRoom(Options(), piece));
            const std::span<const std::uint8_t> block(text.data() + at, piece);
            const std::size_t length =
                byteByByte ? converter.ConvertByteByByte(block, room.data()) : converter.Convert(block, room.data());
            output.insert(output.end(), room.begin(), room.begin() + static_cast<std::ptrdiff_t>(length));
            at += piece;
        }
        const auto owed = converter.EndOfText(converter.End());
        output.insert(output.end(), owed.begin(), owed.end());
        return output;
    }
};

TEST_P(LineEndRule, EveryKernelInPiecesMatchesTheWholeTextRewritten)
{
    using enum KernelLevel;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        const Bytes text = LineEndText(seed, 3000, seed <= 10 ? 3 : seed <= 20 ? 40 : 400);
        const Bytes expected = Expected(text);
        EXPECT_EQ(InPieces(text, Sse2, true, seed), expected) << "byte by byte, text " << seed;
        for (const auto level : {Avx512Vbmi2, Avx2, Ssse3, Sse2})
            ASSERT_EQ(InPieces(text, level, false, seed), expected) << "text " << seed;
    }
}

// A CR that ends a block: the next block decides, or the end of the text.
TEST_P(LineEndRule, ACarriageReturnAtTheEdgeOfABlock)
{
    const std::vector<std::pair<std::string, std::string>> splits = {
        {"ab\r", "\ncd"}, {"ab\r", "cd"}, {"ab\r", "\rcd\n"}, {"\r", "\n"}, {"ab\r", ""}, {"a \r", " \n "},
        {"\n", "\r\n"}, {"a\r\r", "\n"},
    };
    for (const auto &[first, second] : splits) {
        const Bytes text = [&] {
            Bytes bytes(first.begin(), first.end());
            bytes.insert(bytes.end(), second.begin(), second.end());
            return bytes;
        }();
        BlockConverter converter(Options());
        Bytes output;
        for (const std::string &part : {first, second}) {
            Bytes room(BlockConverter::OutputRoom(Options(), part.size()));
            const Bytes block(part.begin(), part.end());
            output.insert(output.end(), room.begin(),
                          room.begin() + static_cast<std::ptrdiff_t>(converter.Convert(block, room.data())));
        }
        const auto owed = converter.EndOfText(converter.End());
        output.insert(output.end(), owed.begin(), owed.end());
        EXPECT_EQ(output, Expected(text)) << "\"" << first << "\" then \"" << second << "\"";
    }
}

// What a run asks when a write fails or a source shrinks: the output of the
// first bytes of a block alone starts the block's output, and each output
// byte belongs to the source byte that gives it.
TEST_P(LineEndRule, TheBookkeepingAgreesWithBlocksOfTheFirstBytes)
{
    const Bytes block = LineEndText(7, 400, 20);
    for (const OutputEnd before : {OutputEnd {false, false}, OutputEnd {true, false}, OutputEnd {false, true}}) {
        BlockConverter whole(Options());
        whole.ContinueAfter(before);
        Bytes room(BlockConverter::OutputRoom(Options(), block.size()));
        const Bytes output(room.begin(), room.begin() + static_cast<std::ptrdiff_t>(whole.Convert(block, room.data())));
        std::vector<std::size_t> lengths;
        for (std::size_t count = 0; count <= block.size(); ++count) {
            BlockConverter alone(Options());
            alone.ContinueAfter(before);
            Bytes prefixRoom(BlockConverter::OutputRoom(Options(), count));
            const std::size_t length = alone.Convert({block.data(), count}, prefixRoom.data());
            ASSERT_TRUE(std::equal(prefixRoom.begin(), prefixRoom.begin() + static_cast<std::ptrdiff_t>(length),
                                   output.begin()))
                << "the first " << count << " bytes";
            ASSERT_EQ(whole.OutputLengthOf(block, before, count), length) << "the first " << count << " bytes";
            lengths.push_back(length);
        }
        for (std::size_t index = 0; index < output.size(); ++index) {
            std::size_t count = 0;
            while (count < block.size() && lengths[count + 1] <= index)
                ++count;
            ASSERT_EQ(whole.SourceBytesBefore(block, before, index), count) << "output byte " << index;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, LineEndRule, testing::ValuesIn(Cases()), CaseName);

TEST(LineEndRule, LeftAsStoredByDefault)
{
    const Bytes text = {'a', '\r', '\n', 'b', '\n', '\r'};
    BlockConverter converter({});
    Bytes room(BlockConverter::OutputRoom(ConversionOptions {}, text.size()));
    room.resize(converter.Convert(text, room.data()));
    EXPECT_EQ(room, text);
    EXPECT_TRUE(converter.EndOfText(converter.End()).empty());
}

// A UTF-8 source's character cut by a block's end is converted with the next
// block: a CR just before it ends the block's output, not its source, and no
// LF follows it, so it stays.
TEST(LineEndRule, ACarriageReturnBeforeACutCharacterStays)
{
    for (const auto encoding : {OutputEncoding::Cp1251, OutputEncoding::Cp866, OutputEncoding::Utf8}) {
        const ConversionOptions options {.encoding = encoding, .source = CodePage::Utf8, .lineEnds = LineEnds::Lf};
        BlockConverter converter(options);
        const Bytes first = {'a', '\r', 0xD0};   // the first byte of А
        const Bytes second = {0x90, '\r', '\n', 'b'};
        Bytes output;
        for (const Bytes &block : {first, second}) {
            Bytes room(BlockConverter::OutputRoom(options, block.size()));
            room.resize(converter.Convert(block, room.data()));
            for (const std::uint8_t byte : room)
                output.push_back(byte);
        }
        const Bytes letter = encoding == OutputEncoding::Utf8 ? Bytes {0xD0, 0x90}
                             : encoding == OutputEncoding::Cp866 ? Bytes {0x80}
                                                                 : Bytes {0xC0};
        Bytes expected = {'a', '\r'};
        for (const std::uint8_t byte : letter)
            expected.push_back(byte);
        expected.push_back('\n');
        expected.push_back('b');
        EXPECT_EQ(output, expected) << static_cast<int>(encoding);
    }
}

TEST(ByteOrderMark, StartsOnlyAUtf8Text)
{
    const Bytes mark = {0xEF, 0xBB, 0xBF};
    const auto start = BlockConverter::StartOfText({.encoding = OutputEncoding::Utf8, .byteOrderMark = true});
    EXPECT_EQ(Bytes(start.begin(), start.end()), mark);
    EXPECT_TRUE(BlockConverter::StartOfText({.encoding = OutputEncoding::Utf8}).empty());
    EXPECT_TRUE(BlockConverter::StartOfText({.encoding = OutputEncoding::Cp1251, .byteOrderMark = true}).empty());
}

} // namespace
} // namespace kirilon
