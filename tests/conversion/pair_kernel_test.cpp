// The vector kernels of every instruction level against the scalar ones, for
// every pair of a single-byte source and a target: every byte value at every
// place of a chunk, and random mixes of the whole code page, as after a
// space and not. The kernels are called as they are, bytes whose character
// the target lacks included.

#include "test_files.h"
#include "conversion/kernel_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <span>
#include <string>

namespace kirilon {
namespace {

using test::Bytes;

struct PairCase {
    CodePage source;
    OutputEncoding target;
    KernelLevel level;
    bool collapseSpaces;
};

std::string PairCaseName(const testing::TestParamInfo<PairCase> &info)
{
    std::string name = std::string(CodePageName(info.param.source)) + "To" +
                       std::string(CodePageName(PageOf(info.param.target))) + KernelLevelName(info.param.level) +
                       (info.param.collapseSpaces ? "Collapsed" : "AsIs");
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
}

class PairKernel : public testing::TestWithParam<PairCase> {
protected:
    // One kernel's output of whole chunks, in a buffer with just the room
    // the kernels may need, as after a space or not.
    static Bytes Run(const Kernels &kernels, std::span<const std::uint8_t> source, bool lastWasSpace)
    {
        const PairCase &pair = GetParam();
        const ConversionOptions options {pair.target, pair.collapseSpaces, pair.source};
        Bytes output(source.size() * MaxOutputPerByte(pair.target) + Kernels::ChunkBytes);
        unsigned space = lastWasSpace ? 1 : 0;
        output.resize(kernels.For(options)(PairTablesFor(pair.source, pair.target), source.data(), source.size(),
                                           output.data(), space));
        output.push_back(static_cast<std::uint8_t>(space));   // the space state goes on too
        return output;
    }

    static void ExpectLikeScalar(std::span<const std::uint8_t> source, const std::string &what)
    {
        for (const bool afterSpace : {false, true})
            ASSERT_EQ(Run(KernelsUpTo(GetParam().level), source, afterSpace), Run(ScalarKernels(), source, afterSpace))
                << what << (afterSpace ? ", after a space" : "");
    }
};

TEST_P(PairKernel, EveryValueAtEveryPlace)
{
    for (const std::uint8_t filler : {std::uint8_t{'a'}, std::uint8_t{' '}, std::uint8_t{0xC4}, std::uint8_t{0xE0}}) {
        for (unsigned value = 0; value < 256; ++value) {
            Bytes source(128, filler);
            for (std::size_t place = 0; place < 96; place += 5) {
                source[place] = static_cast<std::uint8_t>(value);
                source[place + 1] = ' ';
            }
            ExpectLikeScalar(source, "value " + std::to_string(value) + " among " + std::to_string(filler));
        }
    }
}

TEST_P(PairKernel, RandomMixesOfTheWholeCodePage)
{
    std::mt19937 random(28);
    for (int round = 0; round < 300; ++round) {
        Bytes source(16 * (1 + random() % 24));
        for (std::uint8_t &byte : source) {
            const unsigned kind = random() % 4;
            byte = kind == 0 ? ' ' : kind == 1 ? static_cast<std::uint8_t>('A' + random() % 26)
                                               : static_cast<std::uint8_t>(0x80 + random() % 128);
        }
        ExpectLikeScalar(source, "round " + std::to_string(round));
    }
}

// The first byte the target lacks, found in whole chunks as the scalar loop finds it.
TEST_P(PairKernel, FindsTheFirstLackingByteAtEveryPlace)
{
    const PairTables &tables = PairTablesFor(GetParam().source, GetParam().target);
    for (unsigned value = 0x80; value < 0x100; ++value) {
        for (std::size_t place = 0; place < 96; ++place) {
            Bytes source(112, 0xA0);
            source[place] = static_cast<std::uint8_t>(value);
            for (const std::size_t size : {std::size_t {96}, std::size_t {112}})
                ASSERT_EQ(KernelsUpTo(GetParam().level).firstLacking(tables, source.data(), size),
                          ScalarKernels().firstLacking(tables, source.data(), size))
                    << "value " << value << " at " << place << " of " << size;
        }
    }
}

std::vector<PairCase> PairCases()
{
    std::vector<PairCase> cases;
    for (const CodePage source : {CodePage::Cp866, CodePage::Cp1251, CodePage::Koi8R, CodePage::Iso8859_5,
                                  CodePage::MacCyrillic, CodePage::Ibm855})
        for (const OutputEncoding target : {OutputEncoding::Cp1251, OutputEncoding::Utf8, OutputEncoding::Cp866})
            for (const KernelLevel level : {KernelLevel::Avx512Vbmi2, KernelLevel::Avx2, KernelLevel::Ssse3})
                for (const bool collapseSpaces : {false, true})
                    cases.push_back({source, target, level, collapseSpaces});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairKernel, testing::ValuesIn(PairCases()), PairCaseName);

} // namespace
} // namespace kirilon
