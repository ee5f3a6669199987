#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kirilon::bench {

// The code page a sample truly is in, and the verdicts a detector gives.
enum class TrueCodePage { Cp866, Cp1251, Koi8R, Utf8 };

struct LabelledSample {
    std::string kind;        // "short", "long", "report"
    TrueCodePage truth;
    std::string label;       // the row of the confusion table: "short 866", "report twin 1251", ...
    std::vector<std::uint8_t> bytes;
};

// The texts of a fortune file set: UTF-8 entries separated by lines of "%".
std::vector<std::u32string> ReadFortunes(const std::vector<std::string> &paths);

// From the texts: each short one (one entry, 100 to 400 bytes in code page
// 866, at least 12 letters) and long ones (4,096 characters of entries in a
// row, one starting at every tenth entry) in code pages 866, 1251, KOI8-R and UTF-8; and `reports` box-drawn
// DOS reports around the texts' words in code page 866 with their
// letter-converted twins. Characters a code page lacks become "?".
std::vector<LabelledSample> BuildCorpus(const std::vector<std::u32string> &texts, std::size_t reports);

} // namespace kirilon::bench
