// kirilon-convert on one large text per source code page and output
// encoding, as whole processes, side by side in one run with dd copying the
// source (single-byte output) or a file of the output's size (UTF-8 output),
// and iconv: the command at its best instruction level and capped at AVX2
// (KIRILON_CPU_LEVEL), each ratio to dd. The sources are the generator's
// report in each code page (what it cannot hold dropped by iconv -c), read
// into the page cache before each run. Every space is kept (-k), so that the
// output is iconv's. With a UTF-8 text given (Debian's manual pages, for
// one), that text repeated to the size is the source instead of the report.
// Usage: kirilon_bench_pairs [folder] [MiB] [rounds] [UTF-8 text]

#include "bench_folder.h"
#include "report_generator.h"
#include "rounds.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Page {
    const char *option;   // --from and --to
    const char *iconv;
    bool singleByte;
};

constexpr Page Pages[] = {
    {"866", "CP866", true},       {"1251", "CP1251", true},           {"koi8-r", "KOI8-R", true},
    {"iso-8859-5", "ISO-8859-5", true}, {"mac-cyrillic", "MACCYRILLIC", true}, {"ibm855", "IBM855", true},
    {"utf-8", "UTF-8", false},
};
constexpr const char *Targets[] = {"1251", "utf-8", "866"};

void Shell(const std::string &command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

std::string Quoted(const std::string &text)
{
    return "'" + text + "'"; // the bench's own paths hold no quote
}

// `text` repeated whole until it reaches `size` bytes, as the UTF-8 source.
void WriteRepeated(const std::string &text, std::int64_t size, const std::string &utf8)
{
    std::ifstream in(text, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (whole.empty())
        throw std::runtime_error("no text in " + text);
    {
        std::ofstream out(utf8 + ".whole", std::ios::binary);
        for (std::int64_t written = 0; written < size; written += static_cast<std::int64_t>(whole.size()))
            out << whole;
    }
    // Only what code page 866 has, as the report holds: every pair can then
    // convert it, whatever the output lacks of the rest.
    Shell("iconv -c -f UTF-8 -t CP866 " + Quoted(utf8 + ".whole") + " | iconv -f CP866 -t UTF-8 > " + Quoted(utf8));
    fs::remove(utf8 + ".whole");
}

const Page &PageNamed(const std::string &option)
{
    for (const Page &page : Pages)
        if (option == page.option)
            return page;
    throw std::logic_error("no page " + option);
}

// The report in `page`: through UTF-8, with iconv -c dropping what the page lacks.
std::string WriteSource(const std::string &program, const std::string &folder, const std::string &report, const Page &page)
{
    const std::string utf8 = folder + "/kirilon_bench_pairs_utf-8.txt";
    if (!fs::exists(utf8)) {
        Shell(Quoted(program) + " -q -k --to utf-8 " + Quoted(report));
        fs::rename(folder + "/kirilon_bench_pairs_report_c.prn", utf8);
    }
    const std::string source = folder + "/kirilon_bench_pairs_" + page.option + ".txt";
    if (!fs::exists(source))
        Shell("iconv -c -f UTF-8 -t " + std::string(page.iconv) + " " + Quoted(utf8) + " > " + Quoted(source) +
              " || true");
    return source;
}

void ComparePair(const std::string &program, const std::string &folder, const std::string &source, const Page &from,
                 const char *to, int rounds)
{
    const std::string output = folder + "/kirilon_bench_pairs_out.txt";
    const std::string copy = folder + "/kirilon_bench_pairs_copy.txt";
    const std::string sized = folder + "/kirilon_bench_pairs_sized.txt";
    const std::string convert = "-q -k --force --from " + std::string(from.option) + " --to " + to + " ";
    const std::string converted = folder + "/kirilon_bench_pairs_" + from.option + "_c.txt";
    Shell(Quoted(program) + " " + convert + Quoted(source));
    fs::rename(converted, sized);
    const bool toUtf8 = std::string(to) == "utf-8";
    const std::string copied = toUtf8 ? sized : source;
    std::vector<Contestant> contestants = {
        {toUtf8 ? "dd bs=1M of a file of the output's size" : "dd bs=1M of the source",
         [&] { Shell("dd if=" + Quoted(copied) + " of=" + Quoted(copy) + " bs=1M status=none"); }, {}},
        {"kirilon-convert (best level)", [&] { Shell(Quoted(program) + " " + convert + Quoted(source)); }, {}},
        {"kirilon-convert, KIRILON_CPU_LEVEL=avx2",
         [&] { Shell("KIRILON_CPU_LEVEL=avx2 " + Quoted(program) + " " + convert + Quoted(source)); }, {}},
        {"iconv -c (what it lacks dropped)",
         [&] {
             Shell("iconv -c -f " + std::string(from.iconv) + " -t " + PageNamed(to).iconv + " " + Quoted(source) +
                   " > " + Quoted(output) + " || true");
         },
         {}},
    };
    RunInterleaved(contestants, rounds, [&] {
        fs::remove(converted);
        fs::remove(copy);
        fs::remove(output);
        Shell("cat " + Quoted(source) + " " + Quoted(copied) + " > /dev/null");
    });
    fs::remove(converted);
    fs::remove(copy);
    fs::remove(output);
    fs::remove(sized);
    std::printf("%s to %s, %.1f MB in, %d interleaved rounds:\n", from.option, to,
                static_cast<double>(fs::file_size(source)) / 1e6, rounds);
    PrintTable(contestants, static_cast<double>(fs::file_size(source)), "dd");
}

} // namespace

int main(int argc, char **argv)
{
    const std::string folder = kirilon::bench::BenchFolder(argc, argv);
    const double mebibytes = argc > 2 ? std::atof(argv[2]) : 64;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 7;
    const std::string program = (fs::path(argv[0]).parent_path() / "kirilon-convert").string();
    const std::string report = folder + "/kirilon_bench_pairs_report.prn";
    try {
        const auto size = static_cast<std::int64_t>(mebibytes * (1 << 20));
        if (argc > 4)
            WriteRepeated(argv[4], size, folder + "/kirilon_bench_pairs_utf-8.txt");
        else
            kirilon::bench::WriteReport(report, size);
        std::vector<std::string> sources;
        for (const Page &page : Pages)
            sources.push_back(WriteSource(program, folder, report, page));
        for (std::size_t index = 0; index < std::size(Pages); ++index)
            for (const char *to : Targets)
                if (std::string(Pages[index].option) != to)
                    ComparePair(program, folder, sources[index], Pages[index], to, rounds);
        for (const std::string &source : sources)
            fs::remove(source);
        fs::remove(report);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "kirilon_bench_pairs: %s\n", failure.what());
        return 1;
    }
    return 0;
}
