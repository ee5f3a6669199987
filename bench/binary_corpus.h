#pragma once

#include "labelled_corpus.h"

#include <vector>

namespace kirilon::bench {

// Files no one reads as text, their first 64 KiB: programs and libraries,
// compressed files, pictures and fonts from the system (up to a few hundred
// of each kind, whatever is installed), and random bytes.
std::vector<LabelledSample> BuildBinaryCorpus();

} // namespace kirilon::bench
