// The vector UTF-8 output against the byte-at-a-time form, with every
// instruction level this processor has.

#include "test_files.h"
#include "conversion/block_converter.h"
#include "conversion/output_encoding.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>

namespace kirilon {
namespace {

using test::Bytes;
using Instructions = BlockConverter::Instructions;

struct KernelCase {
    Instructions instructions;
    bool collapseSpaces;
};

std::string KernelCaseName(const testing::TestParamInfo<KernelCase> &info)
{
    const Instructions level = info.param.instructions;
    return std::string(level == Instructions::Best        ? "Best"
                       : level == Instructions::UpToAvx2  ? "UpToAvx2"
                       : level == Instructions::UpToSsse3 ? "UpToSsse3"
                                                          : "Baseline") +
           (info.param.collapseSpaces ? "Collapsed" : "AsIs");
}

// The plain form, from the table itself: no code shared with Convert.
Bytes TableUtf8(const Bytes &source, bool collapseSpaces, bool lastWasSpace = false)
{
    Bytes output;
    for (const std::uint8_t byte : source) {
        if (collapseSpaces && byte == ' ' && lastWasSpace)
            continue;
        const Utf8Sequence &sequence = Utf8Sequences[byte];
        output.insert(output.end(), sequence.bytes.begin(), sequence.bytes.begin() + sequence.length);
        lastWasSpace = byte == ' ';
    }
    return output;
}

class Utf8Kernel : public testing::TestWithParam<KernelCase> {
protected:
    // One block through Convert, in a buffer of just OutputRoom bytes (so
    // that the sanitizer sees a write past it), as after a space or not.
    Bytes ConvertBlock(std::span<const std::uint8_t> source, bool lastWasSpace = false) const
    {
        BlockConverter converter(GetParam().collapseSpaces, OutputEncoding::Utf8, GetParam().instructions);
        converter.ContinueAfter(lastWasSpace);
        std::vector<std::uint8_t> room(BlockConverter::OutputRoom(OutputEncoding::Utf8, source.size()));
        const std::size_t length = converter.Convert(source, room.data());
        EXPECT_LE(length, room.size());
        const bool endsWithSpace = source.empty() ? lastWasSpace : source.back() == ' ';
        EXPECT_EQ(converter.LastWasSpace(), endsWithSpace);
        return {room.begin(), room.begin() + static_cast<std::ptrdiff_t>(length)};
    }

    // The same source in pieces of random sizes through one converter.
    Bytes ConvertInPieces(const Bytes &source, unsigned seed) const
    {
        BlockConverter converter(GetParam().collapseSpaces, OutputEncoding::Utf8, GetParam().instructions);
        std::mt19937 random(seed);
        Bytes output;
        for (std::size_t at = 0; at < source.size();) {
            const std::size_t piece = std::min<std::size_t>(source.size() - at, random() % 300);
            std::vector<std::uint8_t> room(BlockConverter::OutputRoom(OutputEncoding::Utf8, piece));
            const std::size_t length = converter.Convert({source.data() + at, piece}, room.data());
            output.insert(output.end(), room.begin(), room.begin() + static_cast<std::ptrdiff_t>(length));
            at += piece;
        }
        return output;
    }

    Bytes Expected(const Bytes &source, bool lastWasSpace = false) const
    {
        return TableUtf8(source, GetParam().collapseSpaces, lastWasSpace);
    }
};

// Each value at each place of a chunk, among ASCII and among three-byte
// characters, so that every value meets every packing of its group.
TEST_P(Utf8Kernel, EveryValueAtEveryPlace)
{
    for (const std::uint8_t filler : {std::uint8_t{'a'}, std::uint8_t{' '}, std::uint8_t{0xC4}, std::uint8_t{0xE0}}) {
        for (unsigned value = 0; value < 256; ++value) {
            for (std::size_t place = 0; place < 32; ++place) {
                Bytes source(48, filler);
                source[place] = static_cast<std::uint8_t>(value);
                ASSERT_EQ(ConvertBlock(source), Expected(source))
                    << "value " << value << " at " << place << " among " << unsigned{filler};
            }
        }
    }
}

// All 256 values in a row, from every start, at every length up to 64.
TEST_P(Utf8Kernel, EveryLengthFromEveryStart)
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

TEST_P(Utf8Kernel, RandomMixesInShortBlocks)
{
    std::mt19937 random(18);
    for (int round = 0; round < 3000; ++round) {
        const Bytes source = ReportMix(random() % 65, random);
        const bool afterSpace = round % 2 == 0;
        ASSERT_EQ(ConvertBlock(source, afterSpace), Expected(source, afterSpace)) << "round " << round;
    }
}

TEST_P(Utf8Kernel, RandomMixInPieces)
{
    std::mt19937 random(19);
    const Bytes source = ReportMix(200000, random);
    for (const unsigned seed : {1u, 2u, 3u})
        EXPECT_EQ(ConvertInPieces(source, seed), Expected(source)) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Levels, Utf8Kernel,
                         testing::Values(KernelCase{Instructions::Best, false}, KernelCase{Instructions::Best, true},
                                         KernelCase{Instructions::UpToAvx2, false},
                                         KernelCase{Instructions::UpToAvx2, true},
                                         KernelCase{Instructions::UpToSsse3, false},
                                         KernelCase{Instructions::UpToSsse3, true},
                                         KernelCase{Instructions::Baseline, false},
                                         KernelCase{Instructions::Baseline, true}),
                         KernelCaseName);

} // namespace
} // namespace kirilon
