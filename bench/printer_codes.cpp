/*
 * Weaves printer control codes into a finished report. Setup codes go out first, then the report
 * is cut at line feeds and a line gets at most one style, opened before its text and closed after
 * it. One generator started from the seed makes the random choices, so the same report and seed
 * give the same bytes.
 */
#include "printer_codes.h"

#include <initializer_list>
#include <random>

namespace kirilon::bench {

namespace {

constexpr std::uint8_t Esc = 0x1B;

void Append(std::vector<std::uint8_t> &file, std::initializer_list<std::uint8_t> codes)
{
    file.insert(file.end(), codes);
}

} // namespace

std::vector<std::uint8_t> PrintedToFile(const std::vector<std::uint8_t> &report, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> file;
    file.reserve(report.size() + report.size() / 4 + 64);
    // A braced list is evaluated left to right, so these three draws keep a fixed order.
    Append(file, {Esc, '@', Esc, 'x', static_cast<std::uint8_t>(random() % 2), Esc, '3',
                  static_cast<std::uint8_t>(18 + random() % 19), Esc, 'C', 0, static_cast<std::uint8_t>(11 + random() % 2)});
    std::size_t line = 0;
    std::size_t at = 0;
    while (at < report.size()) {
        std::size_t end = at;
        while (end < report.size() && report[end] != '\n')
            ++end;
        // The slice keeps its line feed; the min covers a last line without one, where end + 1
        // would pass the report's end.
        const std::vector<std::uint8_t> text(report.begin() + static_cast<std::ptrdiff_t>(at),
                                             report.begin() + static_cast<std::ptrdiff_t>(std::min(end + 1, report.size())));
        at = end + 1;
        // Index 1 is the title and takes no draw; elsewhere 4 and 5 leave the line plain.
        const unsigned kind = line == 1 ? 0 : random() % 6;
        switch (kind) {
        case 0: Append(file, {Esc, 'E', 0x0E}); break;
        case 1: Append(file, {0x0F}); break;
        case 2: Append(file, {Esc, '-', 1}); break;
        case 3: Append(file, {Esc, 'W', 1}); break;
        default: break;
        }
        for (std::size_t index = 0; index < text.size(); ++index) {
            file.push_back(text[index]);
            // Overstrike: a letter, a backspace and the letter again.
            if (text[index] >= 0x80 && random() % 16 == 0)
                Append(file, {0x08, text[index]});
        }
        switch (kind) {
        case 0: Append(file, {0x14, Esc, 'F'}); break;
        case 1: Append(file, {0x12}); break;
        case 2: Append(file, {Esc, '-', 0}); break;
        case 3: Append(file, {Esc, 'W', 0}); break;
        default: break;
        }
        if (++line % 60 == 0)
            Append(file, {0x0C});
    }
    Append(file, {0x0C, 0x1A});
    return file;
}

} // namespace kirilon::bench
