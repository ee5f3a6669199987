// How often the code page verdict is right, beside uchardet and enca -L ru,
// on a labelled corpus made from Debian's fortunes-ru (not the manual pages
// the verdict's model was counted from): short and long texts in code pages
// 866, 1251, KOI8-R and UTF-8, and box-drawn DOS reports with their
// letter-converted twins. Prints one confusion table per detector (the true
// code page by the verdict) and how fast the verdict is.
// Usage: kirilon_bench_verdict [folder] [reports] [fortune files...]

#include "bench_folder.h"
#include "binary_corpus.h"
#include "foreign_corpus.h"
#include "labelled_corpus.h"
#include "verdict/code_page_verdict.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kirilon::bench::LabelledSample;

// The columns of a confusion table: the verdicts, and "other" for a tool's
// name of a code page the verdict has no name for.
using Answer = kirilon::CodePageVerdict;
constexpr std::size_t AnswerCount = 13;
constexpr int OtherAnswer = 12;
constexpr const char *AnswerNames[AnswerCount] = {"866",   "1251",   "KOI8-R", "UTF-8",  "none", "8859-5", "Mac",
                                                  "855",   "UTF-16", "UTF-32", "binary", "notCyr", "other"};

int Column(kirilon::CodePageVerdict verdict)
{
    return static_cast<int>(verdict);
}

// uchardet's and enca's names of code pages ("IBM866", "WINDOWS-1251",
// "MAC-CYRILLIC", "UTF-16LE"; "CP866", "MACCYRILLIC", "UCS-2", "ASCII").
int FromName(std::string name)
{
    for (char &character : name)
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    const auto holds = [&](const char *part) { return name.find(part) != std::string::npos; };
    if (holds("866"))
        return Column(Answer::Cp866);
    if (holds("1251"))
        return Column(Answer::Cp1251);
    if (holds("KOI8-R") || holds("KOI8R"))
        return Column(Answer::Koi8R);
    if (holds("UTF-8"))
        return Column(Answer::Utf8);
    if (holds("8859-5"))
        return Column(Answer::Iso8859_5);
    if (holds("MAC") && holds("CYR"))
        return Column(Answer::MacCyrillic);
    if (holds("855"))
        return Column(Answer::Ibm855);
    if (holds("UTF-16") || holds("UCS-2"))
        return Column(Answer::Utf16);
    if (holds("UTF-32") || holds("UCS-4"))
        return Column(Answer::Utf32);
    if (holds("ASCII"))
        return Column(Answer::NoCyrillic);
    return OtherAnswer;
}

// Whether `answer` is right for `truth`: for a tool, any name but a Cyrillic
// one is right for text of another language or a binary file.
bool IsRight(int answer, kirilon::CodePageVerdict truth)
{
    const bool notRussian = truth == Answer::NotCyrillic || truth == Answer::Binary;
    return answer == Column(truth) || (notRussian && answer == OtherAnswer);
}

// Runs `command` with the files appended, in batches, and reads "path: name" per file.
std::vector<int> AskTool(const std::string &command, const std::vector<std::string> &files)
{
    std::map<std::string, int> answers;
    constexpr std::size_t Batch = 400;
    for (std::size_t first = 0; first < files.size(); first += Batch) {
        std::string line = command;
        for (std::size_t index = first; index < std::min(files.size(), first + Batch); ++index)
            line += " '" + files[index] + "'";
        line += " 2>/dev/null";
        FILE *pipe = ::popen(line.c_str(), "r");
        if (!pipe)
            throw std::runtime_error("cannot run " + command);
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            std::string text(buffer);
            const auto colon = text.find(": ");
            if (colon != std::string::npos)
                answers[text.substr(0, colon)] = FromName(text.substr(colon + 2));
        }
        ::pclose(pipe);
    }
    std::vector<int> ordered;
    for (const std::string &file : files) {
        const auto found = answers.find(file);
        ordered.push_back(found == answers.end() ? OtherAnswer : found->second);
    }
    return ordered;
}

void PrintTable(const char *detector, const std::vector<LabelledSample> &corpus, const std::vector<int> &answers)
{
    std::vector<std::string> rows;
    std::map<std::string, std::array<std::size_t, AnswerCount>> counts;
    std::map<std::string, kirilon::CodePageVerdict> truths;
    for (std::size_t index = 0; index < corpus.size(); ++index) {
        const std::string &label = corpus[index].label;
        if (!counts.contains(label))
            rows.push_back(label);
        ++counts[label][static_cast<std::size_t>(answers[index])];
        truths[label] = corpus[index].truth;
    }
    std::printf("\n%s\n%-28s %6s", detector, "true \\ verdict", "files");
    for (const char *name : AnswerNames)
        std::printf(" %6s", name);
    std::printf(" %8s\n", "right");
    for (const std::string &row : rows) {
        const auto &line = counts[row];
        std::size_t total = 0;
        for (const std::size_t count : line)
            total += count;
        std::printf("%-28s %6zu", row.c_str(), total);
        for (const std::size_t count : line)
            std::printf(" %6zu", count);
        std::size_t right = 0;
        for (std::size_t answer = 0; answer < AnswerCount; ++answer)
            right += IsRight(static_cast<int>(answer), truths[row]) ? line[answer] : 0;
        std::printf(" %7.2f%%\n", 100.0 * static_cast<double>(right) / static_cast<double>(total));
    }
}

// Returns an empty list when the folder is missing, which main turns into an error with advice.
std::vector<std::string> DefaultFortunes()
{
    std::vector<std::string> paths;
    const fs::path folder = "/usr/share/games/fortunes/ru";
    if (!fs::is_directory(folder))
        return paths;
    for (const auto &entry : fs::directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        // Links are left out, so a text that has a second name in the folder is not taken twice.
        if (entry.is_regular_file() && !entry.is_symlink() && extension != ".dat" && extension != ".u8")
            paths.push_back(entry.path().string());
    }
    // Directory order is unspecified. Long texts run on across file borders, so another order
    // would give another corpus.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The verdict's own time: every sample judged, over several rounds, the fastest taken.
void PrintVerdictSpeed(const std::vector<LabelledSample> &corpus)
{
    std::size_t bytes = 0;
    for (const LabelledSample &sample : corpus)
        bytes += sample.bytes.size();
    // Larger than any real round, so the first round replaces it.
    double fastest = 1e9;
    // The verdicts are summed and printed, so the compiler cannot drop the calls being timed.
    std::size_t sink = 0;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (const LabelledSample &sample : corpus)
            sink += static_cast<std::size_t>(kirilon::JudgeCodePage(sample.bytes));
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Speed and time per sample both come from the fastest round: 0.02 s over 10,000 samples is
    // 2.0 us each.
    std::printf("\nverdict speed: %.0f MB/s over %zu samples (%.1f us a sample; checksum %zu)\n",
                static_cast<double>(bytes) / fastest / 1e6, corpus.size(), fastest / static_cast<double>(corpus.size()) * 1e6,
                sink % 10);
}

} // namespace

int main(int argc, char **argv)
{
    try {
        const fs::path folder = fs::path(kirilon::bench::BenchFolder(argc, argv)) / "kirilon_bench_verdict";
        const std::size_t reports = argc > 2 ? std::stoul(argv[2]) : 2000;
        std::vector<std::string> sources(argv + std::min(argc, 3), argv + argc);
        if (sources.empty())
            sources = DefaultFortunes();
        if (sources.empty())
            throw std::runtime_error("no fortune files: install fortunes-ru or name the files");
        const std::vector<std::u32string> russian = kirilon::bench::ReadFortunes(sources);
        std::vector<LabelledSample> corpus = kirilon::bench::BuildCorpus(russian, reports);
        for (auto &&more : {kirilon::bench::BuildForeignCorpus(russian), kirilon::bench::BuildBinaryCorpus()})
            corpus.insert(corpus.end(), more.begin(), more.end());

        fs::remove_all(folder);
        fs::create_directories(folder);
        std::vector<std::string> files;
        std::vector<int> kirilonAnswers;
        for (std::size_t index = 0; index < corpus.size(); ++index) {
            const std::string path = (folder / ("sample" + std::to_string(index) + ".txt")).string();
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char *>(corpus[index].bytes.data()),
                       static_cast<std::streamsize>(corpus[index].bytes.size()));
            files.push_back(path);
            kirilonAnswers.push_back(Column(kirilon::JudgeCodePage(corpus[index].bytes)));
        }
        std::printf("%zu samples from %zu fortune files\n", corpus.size(), sources.size());
        PrintTable("Kirilon", corpus, kirilonAnswers);
        if (std::system("command -v uchardet >/dev/null") == 0)
            PrintTable("uchardet", corpus, AskTool("uchardet", files));
        if (std::system("command -v enca >/dev/null") == 0)
            PrintTable("enca -L ru", corpus, AskTool("enca -L ru -i", files));
        PrintVerdictSpeed(corpus);
        fs::remove_all(folder);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "kirilon_bench_verdict: %s\n", failure.what());
        return 1;
    }
    return 0;
}
