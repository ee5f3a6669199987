// kirilon-convert as whole processes, side by side in one run:
//  - one large report: the command beside dd copying it (the ratios are to
//    dd), the library's own run with the counting receiver, the filter, and
//    the command with its line ends rewritten (--eol lf and crlf);
//  - an archive of 2,000 reports of 4 to 400 KiB in 20 folders: the command
//    with its default jobs and with one, beside cp -r copying the archive (the
//    ratios are to it), find running iconv -c (lossy, for scale) and the tr
//    pipeline that gives the same bytes, once per file;
//  - the code page verdict's cost: each run beside the same with --force
//    (no verdict), and what the verdict adds to the run's time;
//  - UTF-8 output of the large report beside dd copying a file of the
//    output's size and iconv -f CP866 -t UTF-8;
//  - an archive of many tiny files (200,000 of 20 bytes in 200 folders unless
//    told otherwise): the command with -j 1 and its default jobs beside cp -r,
//    and the peak memory of the command there and on a hundredth of the files
//    in the same folders, which must not grow with their number.
// The single file and its UTF-8 output take 11 rounds: a run is short, and the machine is shared.
// KIRILON_BENCH_OTHER_CONVERT names another build of the command (the one
// before a change), timed beside this one on each part, so that a change's
// cost is a ratio measured in one run.
// Usage: kirilon_bench_cli [folder] [MiB] [file|archive|utf8|tiny] [tiny files],
// one part or all

#include "bench_folder.h"
#include "bench_receivers.h"
#include "report_generator.h"
#include "rounds.h"
#include "run/convert_file.h"
#include "text/output_name.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Starts `program` and waits for it to end: a whole process. Gives its peak
// memory in KiB.
long Spawn(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + arguments.front());
    int status = 0;
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("failed: " + arguments.back());
    return usage.ru_maxrss;
}

// A process started by this one shows this one's peak memory as its own until
// it has started its program (it shares or copies this one's memory until
// then), and the benchmark holds long lists of paths at times. The peaks are
// taken through a small process forked at the start, before all that, which
// starts each program for us and passes its peak back through a pipe.
class SmallStarter {
public:
    SmallStarter()
    {
        int toStarter[2];
        int fromStarter[2];
        if (::pipe(toStarter) != 0 || ::pipe(fromStarter) != 0)
            throw std::runtime_error("no pipe for the starter");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("cannot fork the starter");
        if (pid_ == 0) {
            ::close(toStarter[1]);
            ::close(fromStarter[0]);
            Serve(toStarter[0], fromStarter[1]);
            ::_exit(0);
        }
        ::close(toStarter[0]);
        ::close(fromStarter[1]);
        commands_ = toStarter[1];
        answers_ = fromStarter[0];
    }

    ~SmallStarter()
    {
        ::close(commands_);
        ::waitpid(pid_, nullptr, 0);
    }

    // Runs the program; its peak memory in KiB.
    long PeakOf(const std::vector<std::string> &arguments)
    {
        std::string command;
        for (const std::string &argument : arguments)
            command += argument + '\0';
        const std::uint32_t length = static_cast<std::uint32_t>(command.size());
        if (::write(commands_, &length, sizeof length) != sizeof length
            || ::write(commands_, command.data(), length) != static_cast<ssize_t>(length))
            throw std::runtime_error("the starter is gone");
        long peak = -1;
        if (::read(answers_, &peak, sizeof peak) != sizeof peak || peak < 0)
            throw std::runtime_error("failed: " + arguments.back());
        return peak;
    }

private:
    static void Serve(int commands, int answers)
    {
        for (;;) {
            std::uint32_t length = 0;
            if (::read(commands, &length, sizeof length) != sizeof length)
                return;
            std::string command(length, '\0');
            if (::read(commands, command.data(), length) != static_cast<ssize_t>(length))
                return;
            std::vector<char *> argv;
            for (std::size_t at = 0; at < command.size(); at = command.find('\0', at) + 1)
                argv.push_back(command.data() + at);
            argv.push_back(nullptr);
            long peak = -1;
            pid_t child = 0;
            if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
                int status = 0;
                rusage usage {};
                ::wait4(child, &status, 0, &usage);
                if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    peak = usage.ru_maxrss;
            }
            if (::write(answers, &peak, sizeof peak) != sizeof peak)
                return;
        }
    }

    pid_t pid_ = -1;
    int commands_ = -1;
    int answers_ = -1;
};

SmallStarter *Starter = nullptr;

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

// Rounds of the archive's runs with and without the verdict.
constexpr int VerdictRounds = 15;

// What the code page verdict adds to the command's run: `judged` (the run as
// it is) beside `forced` (the same with --force, which judges nothing), from
// rounds interleaved in one run, fastest and median, as a share of the forced
// run's time.
void PrintVerdictCost(const char *what, const Contestant &judged, const Contestant &forced)
{
    std::printf("    %-38s %.3f s  --force %.3f s (median)\n", what, Median(judged.seconds), Median(forced.seconds));
    const double fastest = Fastest(judged.seconds) / Fastest(forced.seconds) - 1;
    const double median = Median(judged.seconds) / Median(forced.seconds) - 1;
    std::printf("    the verdict inside the run: %+.1f %% of the time with --force (fastest), %+.1f %% (median)\n",
                100 * fastest, 100 * median);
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
        {"dd bs=512K (process)",
         [&] { Spawn({"/bin/dd", "if=" + source, "of=" + output, "bs=512K", "status=none"}); }, {}},
        {"library, counting receiver", [&] { kirilon::ConvertFile(source, true, counting); }, {}},
        {"kirilon-convert -q FILE (process)", [&] { Spawn({program, "-q", source}); }, {}},
        {"kirilon-convert -q --force FILE (no verdict)", [&] { Spawn({program, "-q", "--force", source}); }, {}},
        {"kirilon-convert - < FILE > OUT (process)",
         [&] { Shell(Quoted(program) + " - < " + Quoted(source) + " > " + Quoted(output)); }, {}},
        // The report's CR LF ends: each one written as LF, or each one found and kept.
        {"kirilon-convert -q --eol lf FILE", [&] { Spawn({program, "-q", "--eol", "lf", source}); }, {}},
        {"kirilon-convert -q --eol crlf FILE", [&] { Spawn({program, "-q", "--eol", "crlf", source}); }, {}},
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
    const long peak = Starter->PeakOf({program, "-q", source});
    fs::remove(output);
    fs::remove(source);
    std::printf("one %.0f MiB report in %s, 11 interleaved rounds:\n", mebibytes, folder.c_str());
    PrintTable(contestants, static_cast<double>(bytes), "dd");
    std::printf("  the verdict's cost, from the rounds above:\n");
    PrintVerdictCost("-q FILE", contestants[2], contestants[3]);
    std::printf("  peak memory of a kirilon-convert process: %ld KiB\n", peak);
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

// cp -r of the archive into a folder beside it: the same files made and written.
Contestant CopyOfTheTree(const std::string &archive)
{
    return {"cp -r (the same tree)", [archive] { Spawn({"/bin/cp", "-r", archive, archive + "-copy"}); }, {}};
}

void RemoveOutputsAndCopy(const std::string &archive)
{
    RemoveOutputs(archive);
    fs::remove_all(archive + "-copy");
    ::sync();
}

void CompareArchive(const std::string &program, const std::string &folder)
{
    const std::string archive = folder + "/kirilon_bench_cli_archive";
    fs::remove_all(archive);
    const std::int64_t bytes = WriteArchive(archive);
    const std::string perFile = "find " + Quoted(archive) + " -name '*.prn' -exec sh -c 'for f; do ";
    std::vector<Contestant> contestants = {
        CopyOfTheTree(archive),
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
    RunInterleaved(contestants, 5, [&] { RemoveOutputsAndCopy(archive); });
    // The verdict's cost is a few per cent, less than five rounds can tell
    // apart on a shared machine: the runs with and without it once more,
    // over more rounds.
    std::vector<Contestant> verdictPairs = {contestants[1], contestants[2], contestants[3], contestants[4]};
    for (Contestant &contestant : verdictPairs)
        contestant.seconds.clear();
    RunInterleaved(verdictPairs, VerdictRounds, [&] { RemoveOutputsAndCopy(archive); });
    RemoveOutputsAndCopy(archive);

    // The tr pipeline's bytes are the command's.
    const std::string sample = archive + "/dept3/R7.prn";
    Spawn({program, "-q", sample});
    Shell("LC_ALL=C " + TrLetters + " < " + Quoted(sample) + " | tr -s ' ' > " + Quoted(sample + ".out"));
    const bool same = ContentOf(kirilon::MakeOutputName(sample)) == ContentOf(sample + ".out");
    RemoveOutputs(archive);
    fs::remove_all(archive);

    std::printf("2000 reports of 4 to 400 KiB in 20 folders (%.0f MB), 5 interleaved rounds:\n",
                static_cast<double>(bytes) / 1e6);
    PrintTable(contestants, static_cast<double>(bytes), "cp");
    std::printf("  (ratios are times to the first line's; the tr pipeline's output is %s)\n",
                same ? "the same bytes" : "DIFFERENT");
    std::printf("  the verdict's cost, %d more interleaved rounds of the runs with and without --force:\n", VerdictRounds);
    PrintVerdictCost("-r (default jobs)", verdictPairs[0], verdictPairs[1]);
    PrintVerdictCost("-r -j 1", verdictPairs[2], verdictPairs[3]);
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
        {"kirilon-convert -q --to utf-8 --eol lf FILE",
         [&] { Spawn({program, "-q", "--to", "utf-8", "--eol", "lf", source}); }, {}},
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
    RunInterleaved(contestants, 11, [&] {
        fs::remove(output);
        fs::remove(copy);
        ::sync();
        Shell("cat " + Quoted(sized) + " " + Quoted(source) + " > /dev/null");
    });
    const double outputBytes = static_cast<double>(fs::file_size(sized));
    for (const std::string &path : {source, output, sized, copy})
        fs::remove(path);
    std::printf("UTF-8 output of one %.0f MiB report (%.0f MB of UTF-8 with -k), 11 interleaved rounds:\n",
                mebibytes, outputBytes / 1e6);
    PrintTable(contestants, static_cast<double>(bytes), "dd");
}

// `files` tiny reports spread evenly over 200 folders.
void WriteTinyFiles(const std::string &archive, int files)
{
    constexpr int Folders = 200;
    const std::string content = "\x8e\x92\x97\x85\x92  12 \xa0\xa1\r\n\x80   \x81."; // 20 bytes
    for (int folder = 0; folder < Folders; ++folder) {
        const std::string path = archive + "/f" + std::to_string(folder);
        fs::create_directories(path);
        for (int file = folder; file < files; file += Folders)
            std::ofstream(path + "/R" + std::to_string(file) + ".prn", std::ios::binary) << content;
    }
}

// The command's peak memory on a tree, in KiB: the median of three runs.
long PeakMemoryOn(const std::string &program, const std::string &archive)
{
    std::vector<double> peaks;
    for (int run = 0; run < 3; ++run) {
        RemoveOutputsAndCopy(archive);
        peaks.push_back(static_cast<double>(Starter->PeakOf({program, "-q", "-r", archive})));
    }
    RemoveOutputsAndCopy(archive);
    return static_cast<long>(Median(peaks));
}

void CompareTinyFiles(const std::string &program, const std::string &folder, int files)
{
    const std::string archive = folder + "/kirilon_bench_cli_tiny";
    fs::remove_all(archive);
    fs::remove_all(archive + "-copy");
    WriteTinyFiles(archive, files);
    std::vector<Contestant> contestants = {
        CopyOfTheTree(archive),
        {"kirilon-convert -r -j 1", [&] { Spawn({program, "-q", "-j", "1", "-r", archive}); }, {}},
        {"kirilon-convert -r (default jobs)", [&] { Spawn({program, "-q", "-r", archive}); }, {}},
    };
    const std::string other = OtherProgram();
    if (!other.empty()) {
        contestants.push_back({"other build -r -j 1", [&] { Spawn({other, "-q", "-j", "1", "-r", archive}); }, {}});
        contestants.push_back({"other build -r (default jobs)", [&] { Spawn({other, "-q", "-r", archive}); }, {}});
    }
    RunInterleaved(contestants, 5, [&] { RemoveOutputsAndCopy(archive); });
    const long peakMany = PeakMemoryOn(program, archive);
    fs::remove_all(archive);
    WriteTinyFiles(archive, files / 100);
    const long peakFew = PeakMemoryOn(program, archive);
    fs::remove_all(archive);

    std::printf("%d files of 20 bytes in 200 folders, 5 interleaved rounds:\n", files);
    PrintTable(contestants, 20.0 * files, "cp");
    std::printf("  files per second, median round:");
    for (const Contestant &contestant : contestants)
        std::printf("  %.0f", files / Median(contestant.seconds));
    std::printf("\n  peak memory of kirilon-convert -r (default jobs): %ld KiB with %d files, %ld KiB with %d "
                "(%.2f x)\n",
                peakMany, files, peakFew, files / 100, static_cast<double>(peakMany) / static_cast<double>(peakFew));
}

} // namespace

int main(int argc, char **argv)
{
    SmallStarter starter;   // first, while this process is small
    Starter = &starter;
    const std::string folder = kirilon::bench::BenchFolder(argc, argv);
    const double mebibytes = argc > 2 ? std::atof(argv[2]) : 256;
    const int tinyFiles = argc > 4 ? std::atoi(argv[4]) : 200000;
    const std::string program = (fs::path(argv[0]).parent_path() / "kirilon-convert").string();
    const std::string part = argc > 3 ? argv[3] : "all";
    try {
        if (part == "all" || part == "file")
            CompareOneFile(program, folder, mebibytes);
        if (part == "all" || part == "archive")
            CompareArchive(program, folder);
        if (part == "all" || part == "utf8")
            CompareUtf8(program, folder, mebibytes);
        if (part == "all" || part == "tiny")
            CompareTinyFiles(program, folder, tinyFiles);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "kirilon_bench_cli: %s\n", failure.what());
        return 1;
    }
    return 0;
}
