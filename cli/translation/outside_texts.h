#pragma once

#include <string>
#include <vector>

namespace kirilon::cli {

// Texts the command prints that are made outside it, in English: the
// failures of io/ and run/ (which the window shows as they are), the
// verdicts' names, and CLI11's usage errors. Each is listed for the
// catalogue, whole or as a shape with "%s" where a value stands
// ("I/O error %s"); a new one is added to the list in outside_texts.cpp.
const std::vector<const char *> &OutsideTexts();

// The text in the user's language: its translation when it is listed
// whole, the translation of its shape with the same values when it has one,
// else the text itself.
std::string TranslatedOutsideText(const std::string &english);

} // namespace kirilon::cli
