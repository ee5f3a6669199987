#pragma once

#include "verdict/russian_alphabet.h"

#include <array>
#include <cstdint>
#include <string>

namespace kirilon::language_model {

// How often each model symbol follows each other one in a text, and how often
// a letter of each case follows a gap, a small letter or a capital.
class LetterPairCounts {
public:
    void Add(std::u32string_view text);

    std::uint64_t Pair(int before, int after) const { return pairs_[before][after]; }
    std::uint64_t Case(int before, bool capital) const { return cases_[before][capital ? 1 : 0]; }

private:
    std::array<std::array<std::uint64_t, russian::SymbolCount>, russian::SymbolCount> pairs_ {};
    std::array<std::array<std::uint64_t, 2>, russian::CaseStates> cases_ {};
    int lastSymbol_ = russian::Gap;
    int lastCase_ = russian::AfterGap;
};

// The counts as costs in sixteenths of a bit (-16 log2 of the probability,
// each count given half a count more so that no pair is impossible), written
// as the C++ tables that the verdict includes.
std::string ModelTables(const LetterPairCounts &counts);

} // namespace kirilon::language_model
