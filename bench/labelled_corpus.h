#pragma once

#include "codepages/high_half.h"
#include "verdict/code_page_verdict.h"


#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kirilon::bench {

// A sample with the verdict it truly deserves.
struct LabelledSample {
    std::string kind;        // "short", "long", "report", "binary"
    CodePageVerdict truth;
    std::string label;       // the row of the confusion table: "short 866", "report twin 1251", ...
    std::vector<std::uint8_t> bytes;
};

// The texts of a fortune file set: UTF-8 entries separated by lines of "%".
std::vector<std::u32string> ReadFortunes(const std::vector<std::string> &paths);

// From the texts: each short one (one entry, 100 to 400 bytes in code page
// 866, at least 12 letters) and long ones (4,096 characters of entries in a
// row, one starting at every tenth entry) in code pages 866, 1251, KOI8-R,
// UTF-8, ISO-8859-5, MacCyrillic and IBM855; and `reports` box-drawn DOS reports around the
// texts' words in code page 866 with their letter-converted twins, and DOS
// reports of other kinds: with few letters, frames only, shading, Latin
// words, Ukrainian letters, printed to a file with a printer's codes, cut
// short. Characters a code page lacks become "?".
std::vector<LabelledSample> BuildCorpus(const std::vector<std::u32string> &texts, std::size_t reports);

// `text` in a single-byte code page; characters it lacks become "?".
std::vector<std::uint8_t> Encoded(std::u32string_view text, const HighHalf &characters);

} // namespace kirilon::bench
