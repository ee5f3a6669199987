/*
 * Generates a pseudo-random table report and streams it to disk. The writer appends whole lines to
 * a memory chunk, and the file function writes chunks until the requested size is reached, cutting
 * the last one to fit. All choices come from one generator with a fixed seed, so adding, removing
 * or reordering a draw changes everything after it.
 */
#include "report_generator.h"

#include "codepages/cp866.h"
#include "conversion/letter_table.h"
#include "text/utf8.h"

#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>

namespace kirilon::bench {

namespace {

class ReportWriter {
public:
    explicit ReportWriter(std::uint32_t seed) : random_(seed) {}

    void AppendLine(std::vector<std::uint8_t> &text)
    {
        // Of eight equally likely values, one gives a rule, one a blank line and the other six a
        // table row.
        switch (Pick(8)) {
        case 0: AppendRule(text); break;
        case 1: AppendBlankLine(text); break;
        default: AppendTableRow(text); break;
        }
        text.push_back('\r');
        text.push_back('\n');
    }

private:
    // Gives 0 to count - 1; count must not be zero, since it is the divisor.
    std::size_t Pick(std::size_t count) { return random_() % count; }

    // A Russian word: the verdict tells letters drawn at random from Russian
    // and would leave such a report alone.
    void AppendWord(std::vector<std::uint8_t> &text)
    {
        const std::vector<std::uint8_t> &word = Words()[Pick(Words().size())];
        text.insert(text.end(), word.begin(), word.end());
    }

    static const std::vector<std::vector<std::uint8_t>> &Words()
    {
        // Built on the first call and shared by all writers afterwards, so the UTF-8 decoding and
        // table lookups are not repeated for each word.
        static const std::vector<std::vector<std::uint8_t>> words = [] {
            std::vector<std::vector<std::uint8_t>> encoded;
            for (const char *word :
                 {"склад", "товар", "приход", "расход", "остаток", "итого", "поставщик", "накладная", "счет", "оплата",
                  "Иванов", "Петрова", "Сидоров", "бухгалтерия", "касса", "договор", "сумма", "количество", "цена",
                  "месяц", "январь", "февраль", "март", "отдел", "кадров", "зарплата", "начислено", "удержано",
                  "налог", "премия", "ведомость", "отчет", "за", "по", "на", "и", "в", "с", "без", "всего"}) {
                std::vector<std::uint8_t> bytes;
                // The result is narrowed to one byte, so a word added to the list must use only
                // characters that code page 866 has.
                for (const char32_t character : DecodeUtf8(word))
                    bytes.push_back(static_cast<std::uint8_t>(ByteOf(Cp866Characters, character)));
                encoded.push_back(std::move(bytes));
            }
            return encoded;
        }();
        return words;
    }

    void AppendSpaces(std::vector<std::uint8_t> &text, std::size_t count) { text.insert(text.end(), count, ' '); }

    void AppendNumber(std::vector<std::uint8_t> &text)
    {
        // One to eight digits, each drawn alone, so a number may start with zero.
        const std::size_t digits = 1 + Pick(8);
        for (std::size_t i = 0; i < digits; ++i)
            text.push_back(static_cast<std::uint8_t>('0' + Pick(10)));
    }

    // ─────┼───── between table sections.
    void AppendRule(std::vector<std::uint8_t> &text)
    {
        // Four sections of 18 dashes and a crossing make 76 bytes.
        for (int column = 0; column < 4; ++column) {
            text.insert(text.end(), 18, 0xC4);
            text.push_back(0xC5);
        }
    }

    void AppendBlankLine(std::vector<std::uint8_t> &text) { AppendSpaces(text, Pick(40)); }

    // │ words   │   12345 │ ...
    void AppendTableRow(std::vector<std::uint8_t> &text)
    {
        // The first column holds two words, the other three a number each. Padding is drawn afresh
        // for each cell, so row lengths vary and the bars do not line up with the rules.
        for (int column = 0; column < 4; ++column) {
            text.push_back(0xB3);
            AppendSpaces(text, 1 + Pick(6));
            if (column == 0) {
                AppendWord(text);
                text.push_back(' ');
                AppendWord(text);
            } else {
                AppendNumber(text);
            }
            AppendSpaces(text, 1 + Pick(12));
        }
        text.push_back(0xB3);
    }

    std::minstd_rand random_;
};

} // namespace

void WriteReport(const std::string &path, std::int64_t bytes)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot create " + path);
    ReportWriter writer(1999);
    std::vector<std::uint8_t> chunk;
    std::int64_t written = 0;
    while (written < bytes) {
        chunk.clear();
        // Stops at the first line end at or beyond 1 MiB, so a chunk may be slightly longer than
        // that.
        while (chunk.size() < 1 << 20)
            writer.AppendLine(chunk);
        // The last chunk is cut to the bytes still owed: for a request of 100, only the first 100
        // bytes of the chunk are written. The file therefore has the exact size but may end inside
        // a line.
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(bytes - written, chunk.size()));
        if (std::fwrite(chunk.data(), 1, count, file) != count) {
            std::fclose(file);
            throw std::runtime_error("cannot write " + path);
        }
        written += static_cast<std::int64_t>(count);
    }
    // Closing flushes what stdio still buffers, so a full disk may show up only here.
    if (std::fclose(file) != 0)
        throw std::runtime_error("cannot write " + path);
}

} // namespace kirilon::bench
