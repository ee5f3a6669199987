/*
 * Makes byte samples whose code page is known, from Russian texts and from DOS reports drawn out
 * of their words. ReadFortunes supplies the texts in Unicode; BuildCorpus writes short entries and
 * 4096-character runs in each encoding, then has ReportDrawer compose reports that go in as code
 * page 866, passed through LetterMap, printed to a file and cut short. The generators here have
 * fixed seeds, so the same texts and report count draw the same reports. Adding, removing or
 * moving a random draw changes what is drawn after it.
 */
#include "labelled_corpus.h"

#include "codepages/cp1251.h"
#include "codepages/cp866.h"
#include "codepages/ibm855.h"
#include "codepages/iso_8859_5.h"
#include "codepages/koi8_r.h"
#include "codepages/mac_cyrillic.h"
#include "printer_codes.h"
#include "conversion/letter_table.h"
#include "verdict/russian_alphabet.h"
#include "text/utf8.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <sstream>

namespace kirilon::bench {

namespace {

// Counted in entries, so neighbouring long texts can overlap. With entries of 200 characters a
// text takes 21 of them, and the next, starting ten later, begins inside it.
constexpr std::size_t LongTextStride = 10;

using Verdict = CodePageVerdict;

} // namespace

// Writes one byte per character, so the result is as long as the text. ASCII stays as it is, a
// character found at index 5 of `characters` becomes 0x85, and one the page lacks becomes '?'.
std::vector<std::uint8_t> Encoded(std::u32string_view text, const HighHalf &characters)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size());
    for (const char32_t character : text) {
        if (character < 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(character));
            continue;
        }
        const auto found = std::find(characters.begin(), characters.end(), character);
        bytes.push_back(found == characters.end() ? '?' : static_cast<std::uint8_t>(0x80 + (found - characters.begin())));
    }
    return bytes;
}

namespace {

// Unlike Encoded, this gives more bytes than characters, since a Russian letter takes two.
std::vector<std::uint8_t> Utf8Of(std::u32string_view text)
{
    std::string utf8;
    for (const char32_t character : text)
        AppendUtf8(utf8, character);
    return {utf8.begin(), utf8.end()};
}

std::size_t LettersIn(std::u32string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char32_t c) { return russian::LetterIndex(c) >= 0; }));
}

// The same text goes in once per encoding, so that the verdicts can be compared on equal content.
void AddInEveryCodePage(std::vector<LabelledSample> &corpus, const std::string &kind, std::u32string_view text)
{
    corpus.push_back({kind, Verdict::Cp866, kind + " 866", Encoded(text, Cp866Characters)});
    corpus.push_back({kind, Verdict::Cp1251, kind + " 1251", Encoded(text, Cp1251Characters)});
    corpus.push_back({kind, Verdict::Koi8R, kind + " KOI8-R", Encoded(text, Koi8RCharacters)});
    corpus.push_back({kind, Verdict::Utf8, kind + " UTF-8", Utf8Of(text)});
    corpus.push_back({kind, Verdict::Iso8859_5, kind + " ISO-8859-5", Encoded(text, Iso8859_5Characters)});
    corpus.push_back({kind, Verdict::MacCyrillic, kind + " MacCyrillic", Encoded(text, MacCyrillicCharacters)});
    corpus.push_back({kind, Verdict::Ibm855, kind + " IBM855", Encoded(text, Ibm855Characters)});
}

std::vector<std::u32string> WordsOf(const std::vector<std::u32string> &texts)
{
    std::vector<std::u32string> words;
    for (const std::u32string &text : texts) {
        std::u32string word;
        // The added space closes the last word, which would otherwise be lost when a text does not
        // end in white space.
        for (const char32_t character : text + U' ') {
            if (character == U' ' || character == U'\n' || character == U'\t' || character == U'\r') {
                // Punctuation stays attached to its word, and repeated words stay in the list, so
                // frequent ones are drawn more often.
                if (LettersIn(word) > 0 && word.size() <= 20)
                    words.push_back(word);
                word.clear();
            } else {
                word += character;
            }
        }
    }
    return words;
}

// What a DOS report holds besides its frame: a ledger's words, few of them
// (codes and numbers mostly), none, rows of shading, Latin words among the
// Russian ones, the Ukrainian and Belarusian letters 866 has.
enum class ReportStyle { Ledger, FewLetters, FrameOnly, Shaded, LatinWords, Ukrainian };

// A DOS report: a double-lined box with a title, a rule under the header and
// rows of a name column, a text column and an amount, like a printed ledger.
class ReportDrawer {
public:
    ReportDrawer(const std::vector<std::u32string> &words, std::uint32_t seed, ReportStyle style = ReportStyle::Ledger)
        : words_(words), random_(seed), style_(style)
    {
    }

    // Draws widths, title and rows in a fixed order from the one generator, so a report depends
    // only on the words, the seed and the style.
    std::u32string Draw()
    {
        const std::size_t nameWidth = 14 + Pick(8);
        const std::size_t textWidth = 24 + Pick(20);
        const std::size_t amountWidth = 12;
        // The 2 stands for the dividers between the columns. The sum runs from 14+24+12+2 = 52 to
        // 21+43+12+2 = 78, so a line with both edges is 54 to 80 characters wide.
        const std::size_t inner = nameWidth + textWidth + amountWidth + 2;
        std::u32string report;
        Line(report, U'╔', {{U'═', inner}}, U'╗');
        Line(report, U'║', {{U' ', 0}}, U'║', Padded(Phrase(inner - 2), inner));
        // These runs must add up to `inner`, with each ┬ above the │ of the rows, or the box goes
        // crooked.
        Line(report, U'╟', {{U'─', nameWidth}, {U'┬', 1}, {U'─', textWidth}, {U'┬', 1}, {U'─', amountWidth}}, U'╢');
        const std::size_t rows = 3 + Pick(25);
        for (std::size_t row = 0; row < rows; ++row) {
            // The style is tested first, so the other styles spend no draw here.
            if (style_ == ReportStyle::Shaded && Pick(4) == 0) {
                const char32_t shade = U"░▒▓█"[Pick(4)];
                Line(report, U'║', {{shade, inner}}, U'║');
                continue;
            }
            // Some rows carry only a name and an amount, as ledgers do.
            const std::u32string text = Pick(3) == 0 ? std::u32string() : Phrase(textWidth - 2);
            // Phrases are asked for two characters less than the column, which leaves a space on
            // either side after Padded.
            std::u32string cells = Padded(Phrase(nameWidth - 2), nameWidth);
            cells += U'│';
            cells += Padded(text, textWidth);
            cells += U'│';
            cells += Padded(Amount(), amountWidth);
            Line(report, U'║', {}, U'║', cells);
        }
        Line(report, U'╚', {{U'═', inner}}, U'╝');
        return report;
    }

private:
    // Gives 0 to count - 1, so count must not be zero; for words this means a list that is not
    // empty.
    std::size_t Pick(std::size_t count) { return random_() % count; }

    struct Run {
        char32_t character;
        std::size_t count;
    };

    // One line of the box: its left edge, runs of one character or the
    // given cells, its right edge, CR LF.
    static void Line(std::u32string &report, char32_t left, std::initializer_list<Run> runs, char32_t right,
                     const std::u32string &cells = {})
    {
        report += left;
        for (const Run &run : runs)
            report.append(run.count, run.character);
        report += cells;
        report += right;
        report += U"\r\n";
    }

    // Returns exactly `width` characters, which keeps the borders in line: a five-letter word at
    // width 14 becomes one space, the word and eight spaces. Longer text is cut.
    static std::u32string Padded(std::u32string text, std::size_t width)
    {
        text.insert(text.begin(), U' ');
        if (text.size() < width)
            text += std::u32string(width - text.size(), U' ');
        return text.substr(0, width);
    }

    // FrameOnly yields numbers alone and so never touches the word list; Ledger and Shaded share
    // the default.
    std::u32string Word()
    {
        static const std::u32string Latin[] = {U"Total", U"Invoice", U"OOO", U"Ltd", U"N", U"USD", U"VAT", U"IBM", U"page"};
        switch (style_) {
        case ReportStyle::FrameOnly: return Amount();
        case ReportStyle::FewLetters: return Pick(8) == 0 ? words_[Pick(words_.size())] : Amount();
        case ReportStyle::LatinWords: return Pick(3) == 0 ? Latin[Pick(std::size(Latin))] : words_[Pick(words_.size())];
        case ReportStyle::Ukrainian: return Ukrainian(words_[Pick(words_.size())]);
        default: return words_[Pick(words_.size())];
        }
    }

    // Swaps about one in three of the letters that have a counterpart. The draw is made for each
    // character, needed or not, and the word keeps its length.
    std::u32string Ukrainian(std::u32string word)
    {
        for (char32_t &character : word) {
            const bool swap = Pick(3) == 0;
            if (swap && character == U'е')
                character = U'є';
            else if (swap && character == U'и')
                character = U'ї';
            else if (swap && character == U'у')
                character = U'ў';
            else if (swap && character == U'Е')
                character = U'Є';
        }
        return word;
    }

    // Adds words until the next one does not fit, and drops that one. At width 12 a word of six
    // and one of five fit exactly, as 6 + 5 + 1 is not above 12. A first word that is too long is
    // cut, so the phrase is not left empty.
    std::u32string Phrase(std::size_t width)
    {
        std::u32string phrase;
        for (;;) {
            const std::u32string word = Word();
            if (phrase.size() + word.size() + 1 > width)
                return phrase.empty() ? word.substr(0, width) : phrase;
            if (!phrase.empty())
                phrase += U' ';
            phrase += word;
        }
    }

    std::u32string Amount()
    {
        std::u32string amount;
        // The count is drawn once, in the initializer; in the condition it would be drawn anew for
        // each digit. With ".00" an amount has 4 to 10 characters and fits its column of 12.
        for (std::size_t digit = 0, count = 1 + Pick(7); digit < count; ++digit)
            amount += static_cast<char32_t>(U'0' + Pick(10));
        amount += U".00";
        return amount;
    }

    // Not owned: the list must outlive the drawer.
    const std::vector<std::u32string> &words_;
    std::mt19937 random_;
    ReportStyle style_;
};

void AddReportsOfEveryKind(std::vector<LabelledSample> &corpus, const std::vector<std::u32string> &words,
                           std::size_t reports)
{
    // Ledger is absent because BuildCorpus draws that style itself.
    const struct {
        ReportStyle style;
        const char *label;
    } kinds[] = {
        {ReportStyle::FewLetters, "report few letters 866"}, {ReportStyle::FrameOnly, "report frame only 866"},
        {ReportStyle::Shaded, "report shaded 866"},          {ReportStyle::LatinWords, "report Latin words 866"},
        {ReportStyle::Ukrainian, "report Ukrainian 866"},
    };
    for (const auto &kind : kinds)
        for (std::size_t index = 0; index < reports; ++index) {
            // The offset keeps these seeds apart from those of BuildCorpus, which start at 1, as
            // long as `reports` is below 7919. Reports of the same index share a seed across the
            // styles, and so their column widths.
            ReportDrawer drawer(words, static_cast<std::uint32_t>(index + 7919), kind.style);
            corpus.push_back({"report", Verdict::Cp866, kind.label, Encoded(drawer.Draw(), Cp866Characters)});
        }
    // Shared by the whole loop, two draws a report, so a larger `reports` only adds samples after
    // the same first ones.
    std::mt19937 random(42);
    for (std::size_t index = 0; index < reports; ++index) {
        ReportDrawer drawer(words, static_cast<std::uint32_t>(index + 104729));
        const std::vector<std::uint8_t> dos = Encoded(drawer.Draw(), Cp866Characters);
        corpus.push_back({"report", Verdict::Cp866, "report printed 866", PrintedToFile(dos, random())});
        // Keeps from 64 bytes up to one less than the whole. The remainder needs more than 64
        // bytes to work with, and the smallest report has seven lines of 56, which is 392. The cut
        // may fall inside a row.
        std::vector<std::uint8_t> cut(dos.begin(), dos.begin() + static_cast<std::ptrdiff_t>(64 + random() % (dos.size() - 64)));
        corpus.push_back({"report", Verdict::Cp866, "report cut short 866", std::move(cut)});
    }
}

} // namespace

// A file that cannot be opened gives no lines and is passed over. Entries do not run on from one
// file to the next.
std::vector<std::u32string> ReadFortunes(const std::vector<std::string> &paths)
{
    std::vector<std::u32string> texts;
    for (const std::string &path : paths) {
        std::ifstream file(path, std::ios::binary);
        std::string line;
        std::string entry;
        while (std::getline(file, line)) {
            // Done before the comparison, so that "%" followed by CR LF also separates entries.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line == "%") {
                if (!entry.empty())
                    texts.push_back(DecodeUtf8(entry));
                entry.clear();
            } else {
                entry += line + "\n";
            }
        }
        // The last entry need not have a "%" after it.
        if (!entry.empty())
            texts.push_back(DecodeUtf8(entry));
    }
    return texts;
}

std::vector<LabelledSample> BuildCorpus(const std::vector<std::u32string> &texts, std::size_t reports)
{
    std::vector<LabelledSample> corpus;
    for (const std::u32string &text : texts) {
        const std::size_t length = Encoded(text, Cp866Characters).size();
        // Encoded gives a byte per character, so these limits hold for the single-byte pages
        // alike; the UTF-8 sample of the same text may exceed 400 bytes.
        if (length >= 100 && length <= 400 && LettersIn(text) >= 12)
            AddInEveryCodePage(corpus, "short", text);
    }
    // A long text starts at every tenth entry and takes the entries after it
    // up to 4 KiB, so that there are enough of them to count in thousandths.
    for (std::size_t first = 0; first < texts.size(); first += LongTextStride) {
        std::u32string longText;
        for (std::size_t index = first; index < texts.size() && longText.size() < 4096; ++index)
            longText += texts[index];
        // Near the end the entries can run out before 4096 characters; such a text is left out, so
        // that long samples have equal length in characters.
        if (longText.size() >= 4096)
            AddInEveryCodePage(corpus, "long", longText.substr(0, 4096));
    }
    const std::vector<std::u32string> words = WordsOf(texts);
    for (std::size_t index = 0; index < reports; ++index) {
        ReportDrawer drawer(words, static_cast<std::uint32_t>(index + 1));
        std::vector<std::uint8_t> dos = Encoded(drawer.Draw(), Cp866Characters);
        // Copied before `dos` is moved into the corpus below. Mapping byte for byte keeps the twin
        // as long as the original.
        std::vector<std::uint8_t> twin = dos;
        for (std::uint8_t &byte : twin)
            byte = LetterMap[byte];
        corpus.push_back({"report", Verdict::Cp866, "report 866", std::move(dos)});
        corpus.push_back({"report", Verdict::Cp1251, "report twin 1251", std::move(twin)});
    }
    AddReportsOfEveryKind(corpus, words, reports);
    return corpus;
}

} // namespace kirilon::bench
