#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kirilon::cli {

// The command speaks its user's language through a gettext catalogue
// (po/ in the source, share/locale beside the program's folder when built or
// installed). A text without a translation, and every text in the C locale or
// a language without a catalogue, is printed as the English given here.
//
// A new message is written as Translated("English text"), or with values as
// Filled(Translated("%s: text"), {value}); xgettext finds it there for
// po/kirilon.pot, and po/ru.po gets its translation.

// Reads the user's language from the environment (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG) and finds the catalogue; once, before anything is printed.
void StartTranslation();

// The text in the user's language, or `english` itself.
const char *Translated(const char *english);

// `text` with each "%s" in turn replaced by the next of `values`, and each
// "%N$s" by the Nth.
std::string Filled(std::string_view text, const std::vector<std::string> &values);

// Marks a text for the catalogue where it cannot be translated yet: a text
// that another folder makes (a failure, a verdict's name), translated when
// the command prints it.
constexpr const char *TranslatedLater(const char *english) { return english; }

} // namespace kirilon::cli
