#include "cli/translation/outside_texts.h"

#include "cli/translation/translation.h"

#include <optional>
#include <string_view>

namespace kirilon::cli {

namespace {

// The values that stand for each "%s" of `shape` in `text`, when the text
// has that shape; a value runs to the first place the rest of the shape follows.
std::optional<std::vector<std::string>> ValuesIn(std::string_view text, std::string_view shape)
{
    std::vector<std::string> values;
    const std::size_t first = shape.find("%s");
    if (first == std::string_view::npos || !text.starts_with(shape.substr(0, first)))
        return std::nullopt;
    text.remove_prefix(first);
    shape.remove_prefix(first + 2);
    while (true) {
        const std::size_t next = shape.find("%s");
        const std::string_view literal = shape.substr(0, next);
        const std::size_t at = next == std::string_view::npos ? text.size() - std::min(text.size(), literal.size())
                                                              : text.find(literal);
        if (at == std::string_view::npos || at == 0 || text.substr(at, literal.size()) != literal)
            return std::nullopt;
        values.emplace_back(text.substr(0, at));
        text.remove_prefix(at + literal.size());
        if (next == std::string_view::npos)
            return text.empty() ? std::optional(values) : std::nullopt;
        shape.remove_prefix(next + 2);
    }
}

} // namespace

const std::vector<const char *> &OutsideTexts()
{
    static const std::vector<const char *> texts = {
        // io/ and run/: the window's failure texts
        TranslatedLater("File not found"),
        TranslatedLater("Invalid filename"),
        TranslatedLater("Too many open files"),
        TranslatedLater("File access denied"),
        TranslatedLater("Read beyond end of file"),
        TranslatedLater("Disk full"),
        TranslatedLater("I/O error %s"),
        TranslatedLater("Not a regular file"),
        TranslatedLater("Output file would overwrite the source"),
        // conversion/: a character the output has no place for
        TranslatedLater("U+%s at byte %s has no place in %s"),
        TranslatedLater("byte %s at byte %s is no character of %s"),
        TranslatedLater("invalid UTF-8 at byte %s"),
        // verdict/: what a file looks like
        TranslatedLater("code page 866"),
        TranslatedLater("code page 1251"),
        TranslatedLater("KOI8-R"),
        TranslatedLater("UTF-8"),
        TranslatedLater("no Cyrillic to go by"),
        TranslatedLater("ISO-8859-5"),
        TranslatedLater("MacCyrillic"),
        TranslatedLater("IBM855"),
        TranslatedLater("UTF-16"),
        TranslatedLater("UTF-32"),
        TranslatedLater("binary"),
        TranslatedLater("not Cyrillic text"),
        // CLI11's usage errors
        TranslatedLater("%s is required"),
        TranslatedLater("%s: Value %s not in range %s to %s"),
        TranslatedLater("%s: %s required %s missing"),
        TranslatedLater("The following argument was not expected: %s"),
    };
    return texts;
}

std::string TranslatedOutsideText(const std::string &english)
{
    for (const char *text : OutsideTexts()) {
        if (english == text)
            return Translated(text);
        if (const auto values = ValuesIn(english, text)) {
            // A value may be a text of its own: a code page's name.
            std::vector<std::string> translated;
            for (const std::string &value : *values)
                translated.push_back(TranslatedOutsideText(value));
            return Filled(Translated(text), translated);
        }
    }
    return english;
}

} // namespace kirilon::cli
