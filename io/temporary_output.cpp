#include "temporary_output.h"

#include "platform_path.h"
#include "temporary_files.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>

namespace kirilon {

namespace {

// Room for the file name beside the dot, ".kirilon-" and the eight letters:
// 255 bytes is the usual limit, in UTF-16 units on Windows.
constexpr std::size_t KeptNameBytes = 200;

// A byte that continues a UTF-8 character: a name is never cut inside one.
bool ContinuesCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::string Letters(unsigned long long value)
{
    constexpr const char *alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string letters;
    for (int i = 0; i < 8; ++i) {
        letters += alphabet[value % 36];
        value /= 36;
    }
    return letters;
}

// Mixes the bits well (splitmix64), so that names differ between attempts,
// threads and processes.
unsigned long long Mixed(unsigned long long value)
{
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

} // namespace

std::string TemporaryOutput::TemporaryNameFor(const std::string &outputPath, unsigned long long attempt)
{
    // The hidden name goes in the output's folder part as it is: nothing
    // before it for a bare name.
    const std::size_t nameStart = SplitPath(outputPath).folder.size();
    std::size_t nameEnd = outputPath.size();
    if (nameEnd - nameStart > KeptNameBytes) {
        nameEnd = nameStart + KeptNameBytes;
        while (nameEnd > nameStart && ContinuesCharacter(outputPath[nameEnd]))
            --nameEnd;
    }
    static std::atomic<unsigned long long> counter {
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count())};
    const unsigned long long unique = Mixed(counter.fetch_add(1) ^ Mixed(attempt));
    return outputPath.substr(0, nameStart) + "." + outputPath.substr(nameStart, nameEnd - nameStart) +
           ".kirilon-" + Letters(unique);
}

bool TemporaryOutput::IsTemporaryName(const std::string &name)
{
    constexpr std::string_view mark = ".kirilon-";
    constexpr std::size_t letters = 8;
    if (name.size() < 1 + mark.size() + letters || name.front() != '.')
        return false;
    const std::size_t markAt = name.size() - letters - mark.size();
    if (name.compare(markAt, mark.size(), mark) != 0)
        return false;
    return std::all_of(name.end() - letters, name.end(), [](char letter) {
        return (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9');
    });
}

PlatformFile TemporaryOutput::TakeFile()
{
    PlatformFile file = std::move(*file_);
    file_.reset();
    return file;
}

void TemporaryOutput::ThrowIfAbandoned() const
{
    if (TemporaryFiles::Abandoned())
        throw std::runtime_error("Interrupted");
}

} // namespace kirilon
