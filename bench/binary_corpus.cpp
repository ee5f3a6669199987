/*
 * Gathers labelled samples of non-text data from installed files and a seeded random generator.
 * BuildBinaryCorpus lists the kinds, AddKind walks each kind's folders, Wanted filters by name and
 * Head reads the start of each file. The file part depends on what the machine has installed; the
 * random part does not.
 */
#include "binary_corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace kirilon::bench {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t MostOfAKind = 300;
constexpr std::size_t SampleSize = VerdictSampleSize;

struct BinaryKind {
    const char *label;
    std::vector<const char *> folders;
    std::vector<std::string> extensions;   // none: every file
    bool elfOnly = false;                  // programs, not the scripts beside them
};

bool Wanted(const fs::path &path, const BinaryKind &kind)
{
    if (kind.extensions.empty())
        return true;
    // The match is on the end of the name and case-sensitive: "libz.so" passes for ".so",
    // "libz.so.1" does not.
    const std::string name = path.filename().string();
    return std::any_of(kind.extensions.begin(), kind.extensions.end(),
                       [&](const std::string &extension) { return name.ends_with(extension); });
}

std::vector<std::uint8_t> Head(const fs::path &path)
{
    std::vector<std::uint8_t> bytes(SampleSize);
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short file keeps only the bytes read; one that cannot be opened gives an empty vector,
    // which AddKind drops.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

void AddKind(std::vector<LabelledSample> &corpus, const BinaryKind &kind)
{
    // Counted across all the kind's folders, so the earlier ones fill the limit first.
    std::size_t count = 0;
    std::error_code error;
    for (const char *folder : kind.folders) {
        // A missing folder sets the error, which ends its loop at once; the next folder is still
        // tried.
        fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
        for (auto entry = walk; !error && entry != fs::recursive_directory_iterator() && count < MostOfAKind;
             entry.increment(error)) {
            if (entry->is_symlink(error) || !entry->is_regular_file(error) || !Wanted(entry->path(), kind))
                continue;
            std::vector<std::uint8_t> bytes = Head(entry->path());
            // The size check also guarantees the four bytes compared here. The literal is split
            // because "\x7FE" would read E as a hex digit.
            if (bytes.size() < 64 || (kind.elfOnly && !std::equal(bytes.begin(), bytes.begin() + 4, "\x7F" "ELF")))
                continue;
            corpus.push_back({"binary", CodePageVerdict::Binary, kind.label, std::move(bytes)});
            ++count;
        }
    }
}

} // namespace

std::vector<LabelledSample> BuildBinaryCorpus()
{
    const BinaryKind kinds[] = {
        {"binary program", {"/usr/bin", "/usr/sbin"}, {}, true},
        {"binary library", {"/usr/lib/x86_64-linux-gnu"}, {".so"}, true},
        {"binary gzip", {"/usr/share/doc", "/usr/share/man"}, {".gz"}},
        {"binary picture", {"/usr/share/icons", "/usr/share/pixmaps", "/usr/share"}, {".png", ".jpg", ".jpeg", ".gif"}},
        {"binary font", {"/usr/share/fonts"}, {".ttf", ".otf", ".pfb", ".woff"}},
    };
    std::vector<LabelledSample> corpus;
    for (const BinaryKind &kind : kinds)
        AddKind(corpus, kind);
    // A fixed seed gives the same sizes and bytes on each run.
    std::mt19937 random(7);
    for (std::size_t index = 0; index < 200; ++index) {
        // From 1024 to SampleSize + 1023 bytes.
        std::vector<std::uint8_t> bytes(1024 + random() % SampleSize);
        for (std::uint8_t &byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        corpus.push_back({"binary", CodePageVerdict::Binary, "binary random", std::move(bytes)});
    }
    return corpus;
}

} // namespace kirilon::bench
