// UTF-8 output in memory: the block converter at each instruction level,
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
using kirilon::OutputEncoding;

// Converts `source` a block of `blockSize` at a time, as the run does.
std::size_t ConvertAll(const std::vector<std::uint8_t> &source, std::vector<std::uint8_t> &output,
                       bool collapseSpaces, BlockConverter::Instructions instructions)
{
    constexpr std::size_t BlockSize = 1 << 20;
    BlockConverter converter({OutputEncoding::Utf8, collapseSpaces}, instructions);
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
    const std::size_t outputSize = ConvertAll(source, output, false, BlockConverter::Instructions::Baseline);

    using enum BlockConverter::Instructions;
    std::size_t sink = 0;
    std::vector<Contestant> contestants = {
        {"memcpy of the -k output's size", [&] { std::memcpy(copy.data(), output.data(), outputSize); }, {}},
        {"-k, word loop (baseline)", [&] { sink += ConvertAll(source, output, false, Baseline); }, {}},
        {"-k, SSSE3", [&] { sink += ConvertAll(source, output, false, UpToSsse3); }, {}},
        {"-k, AVX2", [&] { sink += ConvertAll(source, output, false, UpToAvx2); }, {}},
        {"-k, best (AVX-512 VBMI2 where there)", [&] { sink += ConvertAll(source, output, false, Best); }, {}},
        {"space rule, word loop (baseline)", [&] { sink += ConvertAll(source, output, true, Baseline); }, {}},
        {"space rule, SSSE3", [&] { sink += ConvertAll(source, output, true, UpToSsse3); }, {}},
        {"space rule, AVX2", [&] { sink += ConvertAll(source, output, true, UpToAvx2); }, {}},
        {"space rule, best (AVX-512 VBMI2 where there)", [&] { sink += ConvertAll(source, output, true, Best); }, {}},
    };
    RunInterleaved(contestants, rounds, [] {});
    std::printf("UTF-8 output of a %.0f MiB report in memory (%zu bytes with -k), %d interleaved rounds:\n",
                mebibytes, outputSize, rounds);
    PrintTable(contestants, static_cast<double>(source.size()), "memcpy");
    return sink == 0 ? 1 : 0;
}
