// kirilon-convert as whole processes, side by side in one run:
//  - one large report: the command beside the library's own run with the
//    counting receiver, and the filter beside both;
//  - an archive of 2,000 reports of 4 to 400 KiB in 20 folders: the command
//    with its default jobs and with one, beside find running iconv -c (lossy,
//    for scale) and the tr pipeline that gives the same bytes, once per file;
//  - the code page verdict's cost: each run beside the same with --force
//    (no verdict), and the verdict alone timed in the process;
//  - UTF-8 output of the large report beside dd copying a file of the
//    output's size and iconv -f CP866 -t UTF-8.
// The single file takes 11 rounds: a run is short, and the machine is shared.
// KIRILON_BENCH_OTHER_CONVERT names another build of the command (the one
// before a change), timed beside this one on both, so that a change's cost
// is a ratio measured in one run.
// Usage: kirilon_bench_cli [folder] [MiB] [file|archive|utf8], one part or all

#include "bench_folder.h"
#include "bench_receivers.h"
#include "conversion/convert_file.h"
#include "conversion/file_code_page.h"
#include "text/output_name.h"
#include "report_generator.h"
#include "rounds.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

// Starts `program` and waits for it to end: a whole process.
void Spawn(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + arguments.front());
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("failed: " + arguments.back());
}

// The same through /bin/sh, for redirections and pipelines.
void Shell(const std::string &command)
{
    Spawn({"/bin/sh", "-c", command});
}

std::string Quoted(const std::string &text)
{
    return "'" + text + "'"; // the bench's own paths hold no quote
}

std::string ContentOf(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The fastest of `rounds` timings of `run`, in seconds.
double FastestOf(int rounds, const std::function<void()> &run)
{
    double fastest = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        run();
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return fastest;
}

// What kirilon-convert reads and judges before it converts a file: its first
// 64 KiB, opened and read as the command does.
double VerdictSeconds(const std::vector<std::string> &files)
{
    const auto sample = std::make_unique<std::uint8_t[]>(kirilon::VerdictSampleSize);
    std::size_t against = 0;
    const double seconds = FastestOf(5, [&] {
        against = 0;
        for (const std::string &file : files)
            against += kirilon::IsAgainst866(kirilon::JudgeFileCodePage(file, {sample.get(), kirilon::VerdictSampleSize}));
    });
    if (against != 0)
        std::printf("  (%zu of the %zu files judged against code page 866)\n", against, files.size());
    return seconds;
}

// The 66 letters from code page 866 to 1251 for tr, then tr -s for the runs of spaces.
const std::string TrLetters = R"(tr '\200-\257\340-\361' '\300-\377\250\270')";

// Another build of the command to time beside this one, if one is named.
std::string OtherProgram()
{
    const char *other = std::getenv("KIRILON_BENCH_OTHER_CONVERT");
    return other == nullptr ? std::string() : std::string(other);
}

void CompareOneFile(const std::string &program, const std::string &folder, double mebibytes)
{
    const std::string source = folder + "/kirilon_bench_cli_report.prn";
    const std::string output = kirilon::MakeOutputName(source);
    const auto bytes = static_cast<std::int64_t>(mebibytes * (1 << 20));
    kirilon::bench::WriteReport(source, bytes);
    CountingReceiver counting;
    std::vector<Contestant> contestants = {
        {"library, counting receiver", [&] { kirilon::ConvertFile(source, true, counting); }, {}},
        {"kirilon-convert -q FILE (process)", [&] { Spawn({program, "-q", source}); }, {}},
        {"kirilon-convert -q --force FILE (no verdict)", [&] { Spawn({program, "-q", "--force", source}); }, {}},
        {"kirilon-convert - < FILE > OUT (process)",
         [&] { Shell(Quoted(program) + " - < " + Quoted(source) + " > " + Quoted(output)); }, {}},
    };
    const std::string other = OtherProgram();
    if (!other.empty())
        contestants.push_back({"other build -q FILE (process)", [&] { Spawn({other, "-q", source}); }, {}});
    // Each run starts on a quiet disk: the write-back a run's close started
    // would otherwise slow down whichever contestant comes next.
    RunInterleaved(contestants, 11, [&] {
        fs::remove(output);
        ::sync();
    });
    fs::remove(output);
    const double verdict = VerdictSeconds({source});
    fs::remove(source);
    std::printf("one %.0f MiB report in %s, 11 interleaved rounds:\n", mebibytes, folder.c_str());
    PrintTable(contestants, static_cast<double>(bytes), "library");
    std::printf("  the verdict alone (open, read up to 64 KiB, judge): %.1f us, %.4f %% of the library's fastest run\n",
                verdict * 1e6, 100 * verdict / Fastest(contestants.front().seconds));
    // Only the command has run as a child so far: the file run and the filter, whatever the size.
    rusage children {};
    ::getrusage(RUSAGE_CHILDREN, &children);
    std::printf("  peak memory of a kirilon-convert process: %ld KiB\n", children.ru_maxrss);
}

// 2,000 files of 4 to 400 KiB, always the same ones, in 20 folders.
std::int64_t WriteArchive(const std::string &archive)
{
    std::int64_t total = 0;
    std::uint32_t seed = 12345;
    for (int folder = 0; folder < 20; ++folder) {
        const std::string path = archive + "/dept" + std::to_string(folder);
        fs::create_directories(path);
        for (int file = 0; file < 100; ++file) {
            seed = seed * 1103515245 + 12345;
            const std::int64_t size = (4 + (seed >> 8) % 397) * 1024;
            kirilon::bench::WriteReport(path + "/R" + std::to_string(file) + ".prn", size);
            total += size;
        }
    }
    return total;
}

void RemoveOutputs(const std::string &archive)
{
    std::vector<fs::path> outputs;
    for (const auto &entry : fs::recursive_directory_iterator(archive)) {
        const std::string name = entry.path().filename().string();
        if (name.find("_c.") != std::string::npos || name.ends_with(".out"))
            outputs.push_back(entry.path());
    }
    for (const fs::path &output : outputs)
        fs::remove(output);
}

void CompareArchive(const std::string &program, const std::string &folder)
{
    const std::string archive = folder + "/kirilon_bench_cli_archive";
    fs::remove_all(archive);
    const std::int64_t bytes = WriteArchive(archive);
    const std::string perFile = "find " + Quoted(archive) + " -name '*.prn' -exec sh -c 'for f; do ";
    std::vector<Contestant> contestants = {
        {"kirilon-convert -r (default jobs)", [&] { Spawn({program, "-q", "-r", archive}); }, {}},
        {"kirilon-convert -r --force (no verdict)", [&] { Spawn({program, "-q", "--force", "-r", archive}); }, {}},
        {"kirilon-convert -r -j 1", [&] { Spawn({program, "-q", "-j", "1", "-r", archive}); }, {}},
        {"kirilon-convert -r -j 1 --force", [&] { Spawn({program, "-q", "-j", "1", "--force", "-r", archive}); }, {}},
        {"find -exec iconv -c (per file)",
         [&] { Shell(perFile + "iconv -c -f CP866 -t CP1251 \"$f\" > \"$f.out\"; done' sh {} +"); }, {}},
        {"find -exec tr | tr -s (per file)",
         [&] { Shell("LC_ALL=C " + perFile + TrLetters + " < \"$f\" | tr -s \" \" > \"$f.out\"; done' sh {} +"); }, {}},
    };
    const std::string other = OtherProgram();
    if (!other.empty()) {
        contestants.push_back({"other build -r (default jobs)", [&] { Spawn({other, "-q", "-r", archive}); }, {}});
        contestants.push_back({"other build -r -j 1", [&] { Spawn({other, "-q", "-j", "1", "-r", archive}); }, {}});
    }
    RunInterleaved(contestants, 5, [&] {
        RemoveOutputs(archive);
        ::sync();
    });

    // The tr pipeline's bytes are the command's.
    const std::string sample = archive + "/dept3/R7.prn";
    Spawn({program, "-q", sample});
    Shell("LC_ALL=C " + TrLetters + " < " + Quoted(sample) + " | tr -s ' ' > " + Quoted(sample + ".out"));
    const bool same = ContentOf(kirilon::MakeOutputName(sample)) == ContentOf(sample + ".out");
    RemoveOutputs(archive);
    std::vector<std::string> reports;
    for (const auto &entry : fs::recursive_directory_iterator(archive))
        if (entry.is_regular_file())
            reports.push_back(entry.path().string());
    const double verdict = VerdictSeconds(reports);
    fs::remove_all(archive);

    std::printf("2000 reports of 4 to 400 KiB in 20 folders (%.0f MB), 5 interleaved rounds:\n",
                static_cast<double>(bytes) / 1e6);
    PrintTable(contestants, static_cast<double>(bytes), "-r");
    std::printf("  (ratios are times to the first line's; the tr pipeline's output is %s)\n",
                same ? "the same bytes" : "DIFFERENT");
    std::printf("  the verdicts alone, one thread: %.1f ms for the 2000 files, %.2f %% of -r -j 1's fastest run\n",
                verdict * 1e3, 100 * verdict / Fastest(contestants[2].seconds));
}

// UTF-8 output of one large report beside dd copying a file of the output's
// size (the output itself, made once beforehand) and iconv.
void CompareUtf8(const std::string &program, const std::string &folder, double mebibytes)
{
    const std::string source = folder + "/kirilon_bench_cli_utf8.prn";
    const std::string output = kirilon::MakeOutputName(source);
    const std::string sized = folder + "/kirilon_bench_cli_utf8_sized.txt";
    const std::string copy = folder + "/kirilon_bench_cli_utf8_copy.txt";
    const auto bytes = static_cast<std::int64_t>(mebibytes * (1 << 20));
    kirilon::bench::WriteReport(source, bytes);
    Spawn({program, "-q", "-k", "--to", "utf-8", source});
    fs::rename(output, sized);
    std::vector<Contestant> contestants = {
        {"dd bs=1M of a file of the output's size",
         [&] { Shell("dd if=" + Quoted(sized) + " of=" + Quoted(copy) + " bs=1M status=none"); }, {}},
        {"dd bs=1M of the source",
         [&] { Shell("dd if=" + Quoted(source) + " of=" + Quoted(copy) + " bs=1M status=none"); }, {}},
        {"kirilon-convert -q -k --to utf-8 FILE", [&] { Spawn({program, "-q", "-k", "--to", "utf-8", source}); }, {}},
        {"kirilon-convert -q --to utf-8 FILE", [&] { Spawn({program, "-q", "--to", "utf-8", source}); }, {}},
        {"iconv -f CP866 -t UTF-8 FILE > OUT",
         [&] { Shell("iconv -f CP866 -t UTF-8 " + Quoted(source) + " > " + Quoted(copy)); }, {}},
    };
    const std::string other = OtherProgram();
    if (!other.empty()) {
        contestants.push_back(
            {"other build -q -k --to utf-8 FILE", [&] { Spawn({other, "-q", "-k", "--to", "utf-8", source}); }, {}});
        contestants.push_back(
            {"other build -q --to utf-8 FILE", [&] { Spawn({other, "-q", "--to", "utf-8", source}); }, {}});
    }
    // Both inputs are read into the page cache before each run, so that
    // every contestant reads from memory and only the writing differs.
    RunInterleaved(contestants, 7, [&] {
        fs::remove(output);
        fs::remove(copy);
        ::sync();
        Shell("cat " + Quoted(sized) + " " + Quoted(source) + " > /dev/null");
    });
    const double outputBytes = static_cast<double>(fs::file_size(sized));
    for (const std::string &path : {source, output, sized, copy})
        fs::remove(path);
    std::printf("UTF-8 output of one %.0f MiB report (%.0f MB of UTF-8 with -k), 7 interleaved rounds:\n",
                mebibytes, outputBytes / 1e6);
    PrintTable(contestants, static_cast<double>(bytes), "dd");
}

} // namespace

int main(int argc, char **argv)
{
    const std::string folder = kirilon::bench::BenchFolder(argc, argv);
    const double mebibytes = argc > 2 ? std::atof(argv[2]) : 256;
    const std::string program = (fs::path(argv[0]).parent_path() / "kirilon-convert").string();
    const std::string part = argc > 3 ? argv[3] : "all";
    try {
        if (part == "all" || part == "file")
            CompareOneFile(program, folder, mebibytes);
        if (part == "all" || part == "archive")
            CompareArchive(program, folder);
        if (part == "all" || part == "utf8")
            CompareUtf8(program, folder, mebibytes);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "kirilon_bench_cli: %s\n", failure.what());
        return 1;
    }
    return 0;
}
