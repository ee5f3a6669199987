// Converts a generated report with a do-nothing and a counting receiver and
// sets each beside a plain block copy of the same file, all in one run, so
// that the ratios hold on a busy machine: once with the report in the page
// cache, once with it dropped from the cache before every run. Then the peak
// memory. Usage: kirilon_bench [folder] [MiB] [rounds]

#include "bench_folder.h"
#include "bench_receivers.h"
#include "plain_copy.h"
#include "report_generator.h"
#include "rounds.h"
#include "conversion/block_converter.h"
#include "run/convert_file.h"
#include "text/output_name.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using kirilon::ConversionBlockSize;
using kirilon::ConvertProgress;
using kirilon::bench::CopyFile;

long PeakMemoryKiB()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A value in KiB from /proc/self/status ("VmRSS:", "VmHWM:").
long StatusKiB(const char *key)
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    char line[256];
    long value = -1;
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, key, std::strlen(key)) == 0)
            value = std::atol(line + std::strlen(key));
    }
    if (status != nullptr)
        std::fclose(status);
    return value;
}

// The memory one run takes above what the process held before it: the peak
// resident size is reset to the present one first, then read after the run.
struct RunMemory {
    long beforeKiB;
    long peakKiB;
};

RunMemory MeasureRunMemory(const std::function<void()> &run)
{
    std::FILE *reset = std::fopen("/proc/self/clear_refs", "w");
    if (reset == nullptr || std::fputs("5", reset) < 0 || std::fclose(reset) != 0)
        throw std::runtime_error("cannot reset the peak resident size");
    const long before = StatusKiB("VmRSS:");
    run();
    return {before, StatusKiB("VmHWM:")};
}

std::vector<std::uint8_t> ReadStart(const std::string &path, std::size_t bytes)
{
    std::vector<std::uint8_t> content(bytes);
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr || std::fread(content.data(), 1, bytes, file) != bytes)
        throw std::runtime_error("cannot read back the report");
    std::fclose(file);
    return content;
}

// The conversion kernel alone, in memory: the report's first `content` bytes
// block by block, as the run converts them, beside memcpy of the same blocks.
void MeasureKernel(const std::vector<std::uint8_t> &content)
{
    std::vector<std::uint8_t> output(ConversionBlockSize + kirilon::BlockConverter::OutputSlack);
    std::size_t sink = 0;
    const auto passes = [&](auto &&convertBlock) {
        std::vector<double> seconds;
        for (int round = 0; round < 7; ++round) {
            const auto start = std::chrono::steady_clock::now();
            for (std::size_t at = 0; at < content.size(); at += ConversionBlockSize) {
                const std::size_t length = std::min(ConversionBlockSize, content.size() - at);
                sink += convertBlock(std::span<const std::uint8_t>(content.data() + at, length));
            }
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return static_cast<double>(content.size()) / Fastest(seconds) / 1e9;
    };
    const double copy = passes([&](std::span<const std::uint8_t> block) {
        std::memcpy(output.data(), block.data(), block.size());
        return std::size_t{output[block.size() / 2]};
    });
    std::printf("in memory, %zu MiB in %zu KiB blocks, fastest of 7 passes:\n", content.size() >> 20, ConversionBlockSize / 1024);
    std::printf("  %-40s %8.2f GB/s\n", "memcpy", copy);
    for (const bool collapse : {true, false}) {
        kirilon::BlockConverter converter({.collapseSpaces = collapse});
        const double speed = passes([&](std::span<const std::uint8_t> block) {
            return converter.Convert(block, output.data());
        });
        std::printf("  %-40s %8.2f GB/s   %5.2f x memcpy time\n",
                    collapse ? "BlockConverter, collapsing spaces" : "BlockConverter, spaces as they are", speed,
                    copy / speed);
    }
    if (sink == 0)
        std::printf("(nothing converted)\n");
}

} // namespace

int main(int argc, char **argv)
{
    const std::string folder = kirilon::bench::BenchFolder(argc, argv);
    const std::int64_t mebibytes = argc > 2 ? std::atoll(argv[2]) : 256;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 7;
    const std::int64_t bytes = mebibytes << 20;
    const std::string source = folder + "/kirilon_bench_report.prn";
    const std::string output = kirilon::MakeOutputName(source);

    try {
        kirilon::bench::WriteReport(source, bytes);
        const long memoryAfterGenerating = PeakMemoryKiB();
        IdleReceiver idle;
        CountingReceiver counting;
        // The first run of the process, so that no earlier one left it memory to reuse.
        const RunMemory runMemory = MeasureRunMemory([&] { kirilon::ConvertFile(source, true, counting); });
        ::unlink(output.c_str());
        const auto contestants = [&] {
            return std::vector<Contestant>{
                {"block copy (same buffer size)", [&] { CopyFile(source, output, ConversionBlockSize); }, {}},
                {"convert, do-nothing receiver", [&] { kirilon::ConvertFile(source, true, idle); }, {}},
                {"convert, counting receiver", [&] { kirilon::ConvertFile(source, true, counting); }, {}},
                {"convert, counting via ConvertProgress&",
                 [&] { kirilon::ConvertFile(source, true, static_cast<ConvertProgress &>(counting)); }, {}},
                // For reference: how fast a copy goes with other buffer sizes on this machine.
                {"block copy, 128 KiB buffer", [&] { CopyFile(source, output, 128 * 1024); }, {}},
                {"block copy, 256 KiB buffer", [&] { CopyFile(source, output, 256 * 1024); }, {}},
                {"block copy, 1 MiB buffer", [&] { CopyFile(source, output, 1024 * 1024); }, {}},
            };
        };
        // Each output is removed before its run: emptying a large existing one
        // costs more than the copy itself.
        std::vector<Contestant> warm = contestants();
        RunInterleaved(warm, rounds, [&] { ::unlink(output.c_str()); });
        std::vector<Contestant> cold = contestants();
        RunInterleaved(cold, rounds, [&] {
            ::unlink(output.c_str());
            kirilon::bench::DropFromCache(source);
        });
        ::unlink(output.c_str());
        const long peakMemory = PeakMemoryKiB(); // before the kernel's input is in memory
        const std::vector<std::uint8_t> kernelInput = ReadStart(source, std::min<std::size_t>(bytes, 1 << 20));
        ::unlink(source.c_str());
        if (counting.Position() != counting.Total())
            throw std::runtime_error("the counting receiver missed bytes");

        std::printf("%lld MiB report in %s, %zu KiB blocks, %d interleaved rounds\n",
                    static_cast<long long>(mebibytes), folder.c_str(), ConversionBlockSize / 1024, rounds);
        std::printf("page cache warm:\n");
        PrintTable(warm, static_cast<double>(bytes), "copy");
        std::printf("page cache cold (the source dropped from the cache before every run):\n");
        PrintTable(cold, static_cast<double>(bytes), "copy");
        std::printf("(ratios are to the first line, the copy with the conversion's own buffer size)\n");
        std::printf("peak memory of one run: %ld KiB above the %ld KiB resident before it\n",
                    runMemory.peakKiB - runMemory.beforeKiB, runMemory.beforeKiB);
        std::printf("peak memory of the whole benchmark: %ld KiB (%ld KiB before the runs; the 1 MiB copy's\n"
                    "buffer included)\n", peakMemory, memoryAfterGenerating);
        MeasureKernel(kernelInput);
    } catch (const std::exception &failure) {
        ::unlink(output.c_str());
        ::unlink(source.c_str());
        std::fprintf(stderr, "kirilon_bench: %s\n", failure.what());
        return 1;
    }
    return 0;
}
