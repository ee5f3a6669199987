// The block form of the run against the plain byte-at-a-time form.

#include "differential_inputs.h"
#include "recording_receiver.h"
#include "test_files.h"
#include "conversion/block_converter.h"
#include "run/convert_file.h"
#include "text/output_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kirilon {
namespace {

using test::Bytes;

// Runs each prepared input, with and without space collapsing, through the production conversion
// and compares the result with test::ConvertByteByByte, which serves as the reference. One test
// goes through ConvertFile and real files, one feeds BlockConverter random pieces at each kernel
// level, and one checks the two position queries, OutputLengthOf and SourceBytesBefore, against
// lengths measured from the reference. The inputs are built anew in each test from the case's make
// function, so the tests share no state.
struct DifferentialCase {
    test::NamedInput input;
    bool collapseSpaces;
};

std::vector<DifferentialCase> DifferentialCases()
{
    std::vector<DifferentialCase> cases;
    for (const auto &input : test::DifferentialInputs())
        for (const bool collapse : {true, false})
            cases.push_back({input, collapse});
    return cases;
}

// GoogleTest needs a distinct name for each case, and the suffix separates the two cases made from
// one input.
std::string CaseName(const testing::TestParamInfo<DifferentialCase> &info)
{
    return info.param.input.name + (info.param.collapseSpaces ? "Collapsed" : "AsIs");
}

class Differential : public testing::TestWithParam<DifferentialCase> {};

TEST_P(Differential, ConvertFileMatchesTheByteByByteForm)
{
    test::TemporaryFolder folder;
    const std::string source = folder / "input.prn";
    const Bytes content = GetParam().input.make();
    test::WriteFile(source, content);
    test::RecordingReceiver receiver;

    ConvertFile(source, GetParam().collapseSpaces, receiver);

    EXPECT_EQ(test::ReadFile(MakeOutputName(source)), test::ConvertByteByByte(content, GetParam().collapseSpaces));
    // The braces make a list of one element, so this demands exactly one Start carrying the source
    // size; for an empty source that is still one call, with 0.
    EXPECT_EQ(receiver.starts, std::vector<std::int64_t>{static_cast<std::int64_t>(content.size())});
    EXPECT_EQ(receiver.advances, static_cast<std::int64_t>(content.size()));
}

// Cut into pieces of random sizes, so that pieces start at every chunk offset.
Bytes ConvertInPieces(const Bytes &content, bool collapseSpaces, KernelLevel level, unsigned seed)
{
    // One converter serves all pieces, because what it remembers from the end of one piece, such
    // as a written space, decides how the next begins.
    BlockConverter converter({.collapseSpaces = collapseSpaces}, level);
    std::mt19937 random(seed);
    Bytes output;
    std::vector<std::uint8_t> buffer;
    for (std::size_t at = 0; at < content.size();) {
        // The size is 0 to 199, capped by what is left. A 0 converts an empty block and leaves
        // `at` in place, and the loop goes on with the next random number.
        const std::size_t piece = std::min<std::size_t>(content.size() - at, random() % 200);
        // Refilled for each piece, so that bytes left from the previous one cannot pass for
        // output.
        buffer.assign(piece + BlockConverter::OutputSlack, 0xEE);
        const std::size_t length = converter.Convert({content.data() + at, piece}, buffer.data());
        output.insert(output.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
        at += piece;
    }
    return output;
}

TEST_P(Differential, BlockConverterMatchesInPiecesWithEachInstructionSet)
{
    const Bytes content = GetParam().input.make();
    const Bytes expected = test::ConvertByteByByte(content, GetParam().collapseSpaces);
    using enum KernelLevel;
    for (const auto level : {Avx512Vbmi2, Avx2, Ssse3, Sse2}) {
        SCOPED_TRACE(level == Avx512Vbmi2 ? "AVX-512 VBMI2"
                     : level == Avx2      ? "AVX2"
                     : level == Ssse3     ? "SSSE3"
                                          : "SSE2");
        EXPECT_EQ(ConvertInPieces(content, GetParam().collapseSpaces, level, 1), expected);
    }
}

TEST_P(Differential, TheFailureBookkeepingAgreesWithTheByteByByteForm)
{
    const Bytes content = GetParam().input.make();
    // Every prefix is converted again from its start, so the work grows with the square of the
    // length: 600 bytes already mean about 180,000 converted bytes for each value of afterSpace.
    const Bytes piece(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(content.size(), 600)));
    const bool collapse = GetParam().collapseSpaces;
    const BlockConverter converter({.collapseSpaces = collapse});
    // Also as a block that follows a written space.
    for (const bool afterSpace : {false, true}) {
        SCOPED_TRACE(afterSpace ? "after a space" : "after a letter");
        const std::uint8_t before = afterSpace ? ' ' : 'x';
        // lengths[count]: the output of the piece's first `count` bytes, the plain way.
        std::vector<std::size_t> lengths;
        for (std::size_t count = 0; count <= piece.size(); ++count) {
            // The byte in front puts the plain form into the wanted state, and the 1 subtracted
            // below takes its own output off again. With collapsing, after a space, the piece " a"
            // gives the lengths 0, 0, 1: its space is dropped and only the letter adds a byte.
            Bytes prefix(1 + count, before);
            std::copy_n(piece.begin(), count, prefix.begin() + 1);
            lengths.push_back(test::ConvertByteByByte(prefix, collapse).size() - 1);
            ASSERT_EQ(converter.OutputLengthOf(piece, afterSpace, count), lengths.back()) << "after " << count << " bytes";
        }
        // The source bytes handled before output byte `index` is written: all
        // up to the byte that gives it.
        for (std::size_t index = 0; index <= lengths.back(); ++index) {
            // Source bytes that write nothing count as handled: with the lengths 0, 0, 1, output
            // byte 0 has one source byte before it. The last index, one past the output, gives the
            // whole piece, and the size check keeps count + 1 inside lengths.
            std::size_t count = 0;
            while (count < piece.size() && lengths[count + 1] <= index)
                ++count;
            ASSERT_EQ(converter.SourceBytesBefore(piece, afterSpace, index), count) << "for output byte " << index;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Differential, testing::ValuesIn(DifferentialCases()), CaseName);

} // namespace
} // namespace kirilon
