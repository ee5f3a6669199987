#pragma once

#include "labelled_corpus.h"

#include <vector>

namespace kirilon::bench {

// Text of other languages from what Debian installs (fortunes and manual
// pages in German, French, Italian, Spanish, Polish, Czech, Greek, Turkish,
// Japanese, Korean, Chinese; each skipped where it is not installed) in their
// legacy code pages (ISO-8859-1/2/7/9, windows-1250/1252/1253/1254, CP437/850,
// Shift-JIS, EUC-JP, EUC-KR, GBK, Big5) by iconv, short and long, all "not
// Cyrillic text"; and some of the long ones and of `russian` in UTF-16 and
// UTF-32 of either order, with and without a byte-order mark.
std::vector<LabelledSample> BuildForeignCorpus(const std::vector<std::u32string> &russian);

} // namespace kirilon::bench
