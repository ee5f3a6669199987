// UTF-8 output in memory: the block converter at each kernel level,
// with and without the space rule, beside memcpy of the output's size, all
// in one run (interleaved rounds). The report is read into memory first, so
// only the conversion is timed.
// Usage: kirilon_bench_utf8 [folder] [MiB] [rounds]

#include "bench_folder.h"
#include "report_generator.h"
#include "rounds.h"
#include "conversion/block_converter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using kirilon::BlockConverter;
using kirilon::KernelLevel;
using kirilon::OutputEncoding;

// Converts `source` a block of `blockSize` at a time, as the run does.
std::size_t ConvertAll(const std::vector<std::uint8_t> &source, std::vector<std::uint8_t> &output,
                       bool collapseSpaces, KernelLevel level)
{
    constexpr std::size_t BlockSize = 1 << 20;
    BlockConverter converter({OutputEncoding::Utf8, collapseSpaces}, level);
    std::size_t length = 0;
    for (std::size_t at = 0; at < source.size(); at += BlockSize) {
        const std::size_t piece = std::min(BlockSize, source.size() - at);
        length += converter.Convert({source.data() + at, piece}, output.data() + length);
    }
    return length;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string folder = kirilon::bench::BenchFolder(argc, argv);
    const double mebibytes = argc > 2 ? std::atof(argv[2]) : 256;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 7;
    const std::string path = folder + "/kirilon_bench_utf8.prn";
    kirilon::bench::WriteReport(path, static_cast<std::int64_t>(mebibytes * (1 << 20)));
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> source{std::istreambuf_iterator<char>(file), {}};
    std::filesystem::remove(path);
    std::vector<std::uint8_t> output(BlockConverter::OutputRoom(OutputEncoding::Utf8, source.size()));
    std::vector<std::uint8_t> copy(output.size());
    // Touch every page once, so that no contestant pays for first faults.
    std::memset(output.data(), 1, output.size());
    std::memset(copy.data(), 1, copy.size());
    const std::size_t outputSize = ConvertAll(source, output, false, KernelLevel::Sse2);

    // A level the processor lacks runs the highest one it has.
    using enum KernelLevel;
    std::size_t sink = 0;
    std::vector<Contestant> contestants = {
        {"memcpy of the -k output's size", [&] { std::memcpy(copy.data(), output.data(), outputSize); }, {}},
        {"-k, SSE2 (the word loop)", [&] { sink += ConvertAll(source, output, false, Sse2); }, {}},
        {"-k, SSSE3", [&] { sink += ConvertAll(source, output, false, Ssse3); }, {}},
        {"-k, AVX2", [&] { sink += ConvertAll(source, output, false, Avx2); }, {}},
        {"-k, AVX-512 VBMI2", [&] { sink += ConvertAll(source, output, false, Avx512Vbmi2); }, {}},
        {"space rule, SSE2 (the word loop)", [&] { sink += ConvertAll(source, output, true, Sse2); }, {}},
        {"space rule, SSSE3", [&] { sink += ConvertAll(source, output, true, Ssse3); }, {}},
        {"space rule, AVX2", [&] { sink += ConvertAll(source, output, true, Avx2); }, {}},
        {"space rule, AVX-512 VBMI2", [&] { sink += ConvertAll(source, output, true, Avx512Vbmi2); }, {}},
    };
    RunInterleaved(contestants, rounds, [] {});
    std::printf("UTF-8 output of a %.0f MiB report in memory (%zu bytes with -k), %d interleaved rounds:\n",
                mebibytes, outputSize, rounds);
    PrintTable(contestants, static_cast<double>(source.size()), "memcpy");
    return sink == 0 ? 1 : 0;
}
