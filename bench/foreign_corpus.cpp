/*
 * Gathers text in other languages from folders of fortunes and manual pages and turns it into
 * labelled byte samples. For each row of the language table, TextsOf reads the files into Unicode,
 * AddLanguage picks short pieces and 4096-character cuts, and InCodePage writes them through iconv
 * in that language's code pages. A place that does not exist gives no files and a language without
 * text adds nothing, so the corpus depends on what the machine has installed. Nothing is random:
 * files are sorted and the limits keep the first texts that fit.
 */
#include "foreign_corpus.h"

#include "wide_encodings.h"
#include "text/utf8.h"

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace kirilon::bench {

namespace {

namespace fs = std::filesystem;

// Fortunes and manuals are listed apart because they are read differently: the first are split at
// their "%" lines, the second are unzipped and split at paragraph requests. An empty list skips
// that source.
struct Language {
    const char *name;
    std::vector<const char *> fortunes;   // folders or files
    std::vector<const char *> manuals;    // folders of manual pages, *.gz
    std::vector<const char *> codePages;  // iconv's names
};

const std::vector<Language> &Languages()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Language> languages = {
        {"German", {"/usr/share/games/fortunes/de"}, {"/usr/share/man/de/man1"}, {"ISO-8859-1", "CP1252", "CP850", "CP437"}},
        {"French", {}, {"/usr/share/man/fr/man1", "/usr/share/man/fr/man8"}, {"ISO-8859-1", "CP1252", "CP850"}},
        {"Italian", {"/usr/share/games/fortunes/italia", "/usr/share/games/fortunes/definizioni", "/usr/share/games/fortunes/it"},
         {}, {"ISO-8859-1", "CP850"}},
        {"Spanish", {"/usr/share/games/fortunes/es"}, {}, {"ISO-8859-1", "CP1252"}},
        {"Polish", {"/usr/share/games/fortunes/pl"}, {"/usr/share/man/pl/man1"}, {"ISO-8859-2", "CP1250"}},
        {"Czech", {"/usr/share/games/fortunes/cs"}, {}, {"ISO-8859-2", "CP1250"}},
        {"Greek", {}, {"/usr/share/man/el/man1"}, {"ISO-8859-7", "CP1253"}},
        {"Turkish", {}, {"/usr/share/man/tr/man1", "/usr/share/man/tr/man8"}, {"ISO-8859-9", "CP1254"}},
        {"Japanese", {}, {"/usr/share/man/ja/man1", "/usr/share/man/ja/man8"}, {"SHIFT_JIS", "EUC-JP"}},
        {"Korean", {}, {"/usr/share/man/ko/man1", "/usr/share/man/ko/man8"}, {"EUC-KR"}},
        {"Chinese", {"/usr/share/games/fortunes/tang300.u8", "/usr/share/games/fortunes/song100.u8"},
         {"/usr/share/man/zh_CN/man1", "/usr/share/man/zh_CN/man8"}, {"GBK"}},
        {"Chinese traditional", {}, {"/usr/share/man/zh_TW/man1", "/usr/share/man/zh_TW/man8"}, {"BIG5"}},
    };
    return languages;
}

// Limits the short samples of one language in one code page, and the long cuts of one language
// before they are encoded. German with four code pages can thus add up to 1200 of each.
constexpr std::size_t MostOfAKind = 300;
// Each of these texts becomes eight samples in AddWide, so 24 texts make 192.
constexpr std::size_t WideOfALanguage = 24;

// Takes a single file or a folder, without going into subfolders. The error_code overloads make a
// missing place give an empty list instead of an exception.
std::vector<std::string> FilesIn(const char *place)
{
    std::vector<std::string> files;
    std::error_code error;
    if (fs::is_regular_file(place, error))
        return {place};
    for (const auto &entry : fs::directory_iterator(place, error)) {
        const std::string path = entry.path().string();
        if (!entry.is_regular_file(error) || entry.path().extension() == ".dat")
            continue;
        // The UTF-8 twin of a fortune file where there is one.
        if (entry.path().extension() != ".u8" && fs::exists(path + ".u8", error))
            continue;
        files.push_back(path);
    }
    // The order of a directory listing is unspecified, and the limits further on keep the first
    // texts, so sorting decides which ones are taken.
    std::sort(files.begin(), files.end());
    return files;
}

// What gzip cannot read gives the output it wrote before stopping, possibly none, and its messages
// are discarded.
std::string Unzipped(const std::string &path)
{
    std::string text;
    FILE *pipe = ::popen(("gzip -dc '" + path + "' 2>/dev/null").c_str(), "r");
    if (!pipe)
        return text;
    char buffer[8192];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, got);
    ::pclose(pipe);
    return text;
}

// A manual page cut into paragraphs, for the short texts.
void AddParagraphs(std::vector<std::u32string> &texts, const std::u32string &page)
{
    std::u32string paragraph;
    std::size_t at = 0;
    while (at < page.size()) {
        // On a last line without a newline, find gives npos and min makes it the page's size. For
        // "ab\ncd" the lines are "ab\n" and "cd", after which `at` is 6 and the loop ends.
        const std::size_t end = std::min(page.find(U'\n', at), page.size());
        const std::u32string line = page.substr(at, end - at + 1);
        at = end + 1;
        // The paragraph is stored before the line is appended, so the request or blank line opens
        // the next one.
        if (line.starts_with(U".PP") || line.starts_with(U".SH") || line == U"\n") {
            if (!paragraph.empty())
                texts.push_back(paragraph);
            paragraph.clear();
        }
        paragraph += line;
    }
    if (!paragraph.empty())
        texts.push_back(paragraph);
}

struct Texts {
    std::vector<std::u32string> pieces;   // fortunes and paragraphs
    std::vector<std::u32string> wholes;   // fortune files and manual pages
};

Texts TextsOf(const Language &language)
{
    Texts texts;
    for (const char *place : language.fortunes) {
        const std::vector<std::u32string> entries = ReadFortunes(FilesIn(place));
        texts.pieces.insert(texts.pieces.end(), entries.begin(), entries.end());
        // The "%" separators are already gone, so the fortunes of one place join into running text
        // long enough to cut.
        std::u32string whole;
        for (const std::u32string &entry : entries)
            whole += entry;
        if (!whole.empty())
            texts.wholes.push_back(whole);
    }
    for (const char *place : language.manuals)
        for (const std::string &file : FilesIn(place)) {
            const std::u32string page = DecodeUtf8(Unzipped(file));
            AddParagraphs(texts.pieces, page);
            texts.wholes.push_back(page);
        }
    return texts;
}

// `text` in `codePage`, or nothing when iconv cannot write one in a hundred
// of its characters there.
std::vector<std::uint8_t> InCodePage(std::u32string_view text, const char *codePage)
{
    std::vector<std::uint8_t> bytes;
    // An unknown code page returns no bytes, the same as a text with too many losses; the callers'
    // length and high-byte checks drop both.
    iconv_t converter = ::iconv_open(codePage, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return bytes;
    std::size_t lost = 0;
    // One character at a time, so that one the code page lacks costs only itself and does not stop
    // the rest.
    for (const char32_t character : text) {
        std::string utf8;
        AppendUtf8(utf8, character);
        char out[16];
        char *in = utf8.data();
        std::size_t inLeft = utf8.size();
        char *outAt = out;
        std::size_t outLeft = sizeof out;
        if (::iconv(converter, &in, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1))
            ++lost;
        else
            bytes.insert(bytes.end(), out, outAt);
    }
    ::iconv_close(converter);
    // Of 4096 characters 40 may be lost (4000 is not above 4096), but not 41 (4100 is).
    if (lost * 100 > text.size())
        bytes.clear();
    return bytes;
}

// Samples with too few such bytes are nearly plain ASCII and would hardly show their code page.
std::size_t HighBytesIn(const std::vector<std::uint8_t> &bytes)
{
    return static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte >= 0x80; }));
}

void AddWide(std::vector<LabelledSample> &corpus, const std::string &name, std::u32string_view text)
{
    for (const bool bigEnd : {false, true})
        for (const bool withMark : {false, true}) {
            const std::string how = std::string(bigEnd ? "BE" : "LE") + (withMark ? " mark" : "");
            corpus.push_back({"long", CodePageVerdict::Utf16, name + " UTF-16" + how, Utf16Of(text, bigEnd, withMark)});
            corpus.push_back({"long", CodePageVerdict::Utf32, name + " UTF-32" + how, Utf32Of(text, bigEnd, withMark)});
        }
}

void AddLanguage(std::vector<LabelledSample> &corpus, const Language &language)
{
    const Texts texts = TextsOf(language);
    // Whatever gives a piece also gives a whole, so without wholes there are no pieces either.
    if (texts.wholes.empty())
        return;
    std::vector<std::u32string> longTexts;
    // Takes one cut in four, at 0, 16384, 32768 and so on, to spread the samples. A whole of 20000
    // characters gives one cut, one of 21000 gives two.
    for (const std::u32string &whole : texts.wholes)
        for (std::size_t at = 0; at + 4096 <= whole.size() && longTexts.size() < MostOfAKind; at += 4096 * 4)
            longTexts.push_back(whole.substr(at, 4096));
    for (const char *codePage : language.codePages) {
        std::size_t shorts = 0;
        for (const std::u32string &piece : texts.pieces) {
            std::vector<std::uint8_t> bytes = InCodePage(piece, codePage);
            // Length counts bytes, not characters: 210 kanji make 420 bytes in EUC-JP and are
            // passed over, 60 make 120 and fit.
            if (shorts < MostOfAKind && bytes.size() >= 100 && bytes.size() <= 400 && HighBytesIn(bytes) >= 6) {
                corpus.push_back({"short", CodePageVerdict::NotCyrillic, std::string("short ") + codePage, std::move(bytes)});
                ++shorts;
            }
        }
        for (const std::u32string &text : longTexts) {
            std::vector<std::uint8_t> bytes = InCodePage(text, codePage);
            if (HighBytesIn(bytes) >= 6)
                corpus.push_back({"long", CodePageVerdict::NotCyrillic, std::string("long ") + codePage, std::move(bytes)});
        }
    }
    for (std::size_t index = 0; index < std::min(longTexts.size(), WideOfALanguage); ++index)
        AddWide(corpus, "long", longTexts[index]);
}

} // namespace

std::vector<LabelledSample> BuildForeignCorpus(const std::vector<std::u32string> &russian)
{
    std::vector<LabelledSample> corpus;
    for (const Language &language : Languages())
        AddLanguage(corpus, language);
    std::u32string text;
    std::size_t made = 0;
    for (const std::u32string &entry : russian) {
        text += entry;
        // Entries pile up to 4096 characters; what the last one has beyond that is dropped, and a
        // shorter remainder at the end gives no sample.
        if (text.size() >= 4096 && made++ < WideOfALanguage) {
            AddWide(corpus, "long Russian", text.substr(0, 4096));
            text.clear();
        }
    }
    return corpus;
}

} // namespace kirilon::bench
