// The vector forms of the conversion, to code page 1251 and to UTF-8,
// against the byte-at-a-time form, with every instruction level this
// processor has.

#include "test_files.h"
#include "conversion/block_converter.h"
#include "conversion/letter_table.h"
#include "conversion/output_encoding.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>

namespace kirilon {
namespace {

using test::Bytes;

struct KernelCase {
    OutputEncoding encoding;
    KernelLevel level;
    bool collapseSpaces;
};

std::string KernelCaseName(const testing::TestParamInfo<KernelCase> &info)
{
    const KernelLevel level = info.param.level;
    const char *encoding = info.param.encoding == OutputEncoding::Utf8 ? "Utf8" : "Cp1251";
    const char *levelName = level == KernelLevel::Avx512Vbmi2 ? "Avx512Vbmi2"
                            : level == KernelLevel::Avx2      ? "Avx2"
                            : level == KernelLevel::Ssse3     ? "Ssse3"
                                                              : "Sse2";
    return std::string(encoding) + levelName + (info.param.collapseSpaces ? "Collapsed" : "AsIs");
}

// The plain form, from the tables themselves: no code shared with Convert.
Bytes FromTable(const Bytes &source, OutputEncoding encoding, bool collapseSpaces, bool lastWasSpace = false)
{
    Bytes output;
    for (const std::uint8_t byte : source) {
        if (collapseSpaces && byte == ' ' && lastWasSpace)
            continue;
        if (encoding == OutputEncoding::Utf8) {
            const Utf8Sequence &sequence = Utf8Sequences[byte];
            output.insert(output.end(), sequence.bytes.begin(), sequence.bytes.begin() + sequence.length);
        } else {
            output.push_back(LetterMap[byte]);
        }
        lastWasSpace = byte == ' ';
    }
    return output;
}

class ChunkKernel : public testing::TestWithParam<KernelCase> {
protected:
    // One block through Convert, in a buffer of just OutputRoom bytes (so
    // that the sanitizer sees a write past it), as after a space or not.
    Bytes ConvertBlock(std::span<const std::uint8_t> source, bool lastWasSpace = false) const
    {
        BlockConverter converter({GetParam().encoding, GetParam().collapseSpaces}, GetParam().level);
        converter.ContinueAfter(lastWasSpace);
        std::vector<std::uint8_t> room(BlockConverter::OutputRoom(GetParam().encoding, source.size()));
        const std::size_t length = converter.Convert(source, room.data());
        EXPECT_LE(length, room.size());
        const bool endsWithSpace = source.empty() ? lastWasSpace : source.back() == ' ';
        EXPECT_EQ(converter.LastWasSpace(), endsWithSpace);
        return {room.begin(), room.begin() + static_cast<std::ptrdiff_t>(length)};
    }

    // The same source in pieces of random sizes through one converter.
    Bytes ConvertInPieces(const Bytes &source, unsigned seed) const
    {
        BlockConverter converter({GetParam().encoding, GetParam().collapseSpaces}, GetParam().level);
        std::mt19937 random(seed);
        Bytes output;
        for (std::size_t at = 0; at < source.size();) {
            const std::size_t piece = std::min<std::size_t>(source.size() - at, random() % 300);
            std::vector<std::uint8_t> room(BlockConverter::OutputRoom(GetParam().encoding, piece));
            const std::size_t length = converter.Convert({source.data() + at, piece}, room.data());
            output.insert(output.end(), room.begin(), room.begin() + static_cast<std::ptrdiff_t>(length));
            at += piece;
        }
        return output;
    }

    Bytes Expected(const Bytes &source, bool lastWasSpace = false) const
    {
        return FromTable(source, GetParam().encoding, GetParam().collapseSpaces, lastWasSpace);
    }
};

// Each value at each place of a chunk, among ASCII, spaces, box drawing and
// letters (three-byte characters in UTF-8), so that every value meets every
// packing of its group.
TEST_P(ChunkKernel, EveryValueAtEveryPlace)
{
    for (const std::uint8_t filler : {std::uint8_t{'a'}, std::uint8_t{' '}, std::uint8_t{0xC4}, std::uint8_t{0xE0}}) {
        for (unsigned value = 0; value < 256; ++value) {
            for (std::size_t place = 0; place < 130; ++place) {
                Bytes source(160, filler);
                source[place] = static_cast<std::uint8_t>(value);
                ASSERT_EQ(ConvertBlock(source), Expected(source))
                    << "value " << value << " at " << place << " among " << unsigned{filler};
            }
        }
    }
}

// All 256 values in a row, from every start, at every length up to 64.
TEST_P(ChunkKernel, EveryLengthFromEveryStart)
{
    Bytes all(512);
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    for (std::size_t start = 0; start < 33; ++start) {
        for (std::size_t length = 0; length <= 64; ++length) {
            // In place, so that the chunks start at every offset from the allocation.
            const std::span<const std::uint8_t> source(all.data() + start, length);
            ASSERT_EQ(ConvertBlock(source), Expected({source.begin(), source.end()})) << "from " << start << ", " << length << " bytes";
        }
    }
}

// Random mixes of ASCII, letters, box drawing and runs of spaces, in blocks
// of every length up to 64 that follow a space or not, and as a long
// source in random pieces.
Bytes ReportMix(std::size_t length, std::mt19937 &random)
{
    Bytes bytes;
    while (bytes.size() < length) {
        switch (random() % 6) {
        case 0: bytes.insert(bytes.end(), random() % 20, ' '); break;
        case 1: bytes.push_back(static_cast<std::uint8_t>('a' + random() % 26)); break;
        case 2: bytes.push_back(static_cast<std::uint8_t>(0x80 + random() % 48)); break;
        case 3: bytes.push_back(static_cast<std::uint8_t>(0xE0 + random() % 18)); break;
        case 4: bytes.push_back(static_cast<std::uint8_t>(0xB0 + random() % 48)); break;
        default: bytes.push_back(static_cast<std::uint8_t>(random())); break;
        }
    }
    bytes.resize(length);
    return bytes;
}

TEST_P(ChunkKernel, RandomMixesInShortBlocks)
{
    std::mt19937 random(18);
    for (int round = 0; round < 3000; ++round) {
        const Bytes source = ReportMix(random() % 65, random);
        const bool afterSpace = round % 2 == 0;
        ASSERT_EQ(ConvertBlock(source, afterSpace), Expected(source, afterSpace)) << "round " << round;
    }
}

TEST_P(ChunkKernel, RandomMixInPieces)
{
    std::mt19937 random(19);
    const Bytes source = ReportMix(200000, random);
    for (const unsigned seed : {1u, 2u, 3u})
        EXPECT_EQ(ConvertInPieces(source, seed), Expected(source)) << "seed " << seed;
}

// Chunks as reports have them, 256 bytes each, so that every kind meets
// the edges of the kernels' chunks: 16 and 32 bytes, and for the widest 64
// (code page 1251) and 63 (UTF-8, three groups of 21).
struct ChunkMix {
    const char *name;
    Bytes (*make)();
};

Bytes Repeated(std::initializer_list<std::uint8_t> pattern)
{
    Bytes bytes;
    while (bytes.size() < 256)
        bytes.insert(bytes.end(), pattern);
    bytes.resize(256);
    return bytes;
}

// Every letter in turn: 0x80-0xAF, 0xE0-0xEF, Ё and ё.
Bytes AllLetters()
{
    Bytes bytes;
    for (std::size_t i = 0; bytes.size() < 256; ++i) {
        const std::size_t letter = i % 66;
        bytes.push_back(static_cast<std::uint8_t>(letter < 48 ? 0x80 + letter : letter < 64 ? 0xE0 + letter - 48 : 0xF0 + letter - 64));
    }
    return bytes;
}

// Bytes of `fill`, with `run` spaces from each of `starts` on.
Bytes WithSpaces(std::uint8_t fill, std::initializer_list<std::size_t> starts, std::size_t run)
{
    Bytes bytes(256, fill);
    for (const std::size_t start : starts)
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), run, std::uint8_t{' '});
    return bytes;
}

const ChunkMix ChunkMixes[] = {
    {"Ascii", [] { return Repeated({'R', 'e', 'p', 'o', 'r', 't', ' ', '1', '9', '9', '9', '\r', '\n'}); }},
    {"Letters", AllLetters},
    {"AsciiThenLetters", [] {
         Bytes bytes = Repeated({'a'});
         const Bytes letters = AllLetters();
         std::copy(letters.begin() + 64, letters.end(), bytes.begin() + 64);
         return bytes;
     }},
    {"LettersAndAscii", [] { return Repeated({0x8F, 0xE0, 0xA8, 0xAC, 0xA5, 0xE0, ',', 0xF1, 0xF0, '.', '7'}); }},
    {"RuleAcrossChunks", [] {
         Bytes bytes = Repeated({0xC4});
         for (const std::size_t at : {15, 63, 64, 127, 200})
             bytes[at] = 0xC5;
         return bytes;
     }},
    {"TableRows", [] { return Repeated({0xB3, ' ', ' ', 0x8C, 0xAE, 0xE1, 0xAA, 0xA2, 0xA0, ' ', ' ', ' ', '1', '2', ' ', 0xBA}); }},
    {"DoubleFrame", [] { return Repeated({0xC9, 0xCD, 0xCD, 0xBB, '\r', '\n', 0xBA, ' ', 0xBA, 0xC8, 0xCD, 0xBC}); }},
    {"UpperRowAndNoBreakSpaces", [] { return Repeated({0xF0, 0xF5, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF, 0xFF, ' ', 0xFF}); }},
    {"ShadesAndBlocks", [] { return Repeated({0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, ' '}); }},
    {"NulsAmongLetters", [] { return Repeated({0x00, 0xA0, 0x00, 0x00, ' ', 0x00, 0xC4}); }},
    {"SpaceRunsAcrossChunkEdges", [] { return WithSpaces(0xA0, {10, 60, 120, 190}, 9); }},
    {"SpacesEndingAndStartingChunks", [] { return WithSpaces(0xC4, {15, 16, 31, 32, 63, 64, 127, 128, 191, 192}, 1); }},
    {"OnlySpaces", [] { return Repeated({' '}); }},
    {"EachGroupOfSixteenItsOwnKind", [] {
         Bytes bytes;
         for (const std::uint8_t fill : {std::uint8_t{'x'}, std::uint8_t{0xE5}, std::uint8_t{0xCD}, std::uint8_t{' '}})
             bytes.insert(bytes.end(), 16, fill);
         while (bytes.size() < 256)
             bytes.insert(bytes.end(), bytes.begin(), bytes.begin() + 64);
         return bytes;
     }},
    {"HighBytesAtGroupEnds", [] {
         Bytes bytes = Repeated({' ', 'a'});
         for (std::size_t at = 15; at < 256; at += 16)
             bytes[at] = static_cast<std::uint8_t>(at % 32 == 15 ? 0xC5 : 0xEF);
         return bytes;
     }},
};

// The scalar path of the converter itself, as the vector paths must match it.
Bytes Scalar(std::span<const std::uint8_t> source, OutputEncoding encoding, bool collapseSpaces, bool lastWasSpace)
{
    BlockConverter converter({encoding, collapseSpaces}, KernelLevel::Sse2);
    converter.ContinueAfter(lastWasSpace);
    Bytes output(BlockConverter::OutputRoom(encoding, source.size()));
    output.resize(converter.ConvertByteByByte(source, output.data()));
    return output;
}

// Each mix from every start of the first chunk, at lengths that end on and
// beside chunk edges, as after a space and not.
TEST_P(ChunkKernel, ReportChunksFromEveryStart)
{
    for (const ChunkMix &mix : ChunkMixes) {
        const Bytes bytes = mix.make();
        ASSERT_EQ(bytes.size(), 256u) << mix.name;
        for (std::size_t start = 0; start <= 64; ++start) {
            for (const std::size_t length : {16u, 21u, 42u, 63u, 64u, 65u, 112u, 126u, 127u, 128u, 176u, 189u, 190u, 191u, 192u}) {
                const std::span<const std::uint8_t> source(bytes.data() + start, length);
                for (const bool afterSpace : {false, true}) {
                    ASSERT_EQ(ConvertBlock(source, afterSpace), Scalar(source, GetParam().encoding, GetParam().collapseSpaces, afterSpace))
                        << mix.name << " from " << start << ", " << length << " bytes"
                        << (afterSpace ? ", after a space" : "");
                }
            }
        }
    }
}

// Each mix cut into two blocks at every place: the space rule and whole
// characters carry across the block edge.
TEST_P(ChunkKernel, ReportChunksAcrossEveryBlockEdge)
{
    for (const ChunkMix &mix : ChunkMixes) {
        const Bytes bytes = mix.make();
        const Bytes expected = Scalar(bytes, GetParam().encoding, GetParam().collapseSpaces, false);
        for (std::size_t edge = 1; edge < bytes.size(); ++edge) {
            BlockConverter converter({GetParam().encoding, GetParam().collapseSpaces}, GetParam().level);
            Bytes output;
            for (const auto &[from, to] : {std::pair<std::size_t, std::size_t>{0, edge}, {edge, bytes.size()}}) {
                Bytes room(BlockConverter::OutputRoom(GetParam().encoding, to - from));
                room.resize(converter.Convert({bytes.data() + from, to - from}, room.data()));
                output.insert(output.end(), room.begin(), room.end());
            }
            ASSERT_EQ(output, expected) << mix.name << " cut at " << edge;
        }
    }
}

std::vector<KernelCase> KernelCases()
{
    std::vector<KernelCase> cases;
    for (const OutputEncoding encoding : {OutputEncoding::Cp1251, OutputEncoding::Utf8})
        for (const KernelLevel level :
             {KernelLevel::Avx512Vbmi2, KernelLevel::Avx2, KernelLevel::Ssse3, KernelLevel::Sse2})
            for (const bool collapseSpaces : {false, true})
                cases.push_back({encoding, level, collapseSpaces});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, ChunkKernel, testing::ValuesIn(KernelCases()), KernelCaseName);

} // namespace
} // namespace kirilon
