#include "letter_pair_counts.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace kirilon::language_model {

namespace {

constexpr double Smoothing = 0.5;
constexpr double StepsPerBit = 16;

int CostOf(std::uint64_t count, std::uint64_t total, int outcomes)
{
    const double probability = (static_cast<double>(count) + Smoothing) / (static_cast<double>(total) + Smoothing * outcomes);
    return static_cast<int>(std::lround(-std::log2(probability) * StepsPerBit));
}

} // namespace

void LetterPairCounts::Add(std::u32string_view text)
{
    for (const char32_t character : text) {
        const int symbol = russian::SymbolOf(character);
        // A run of gaps is one gap: spaces, markup and Latin words say nothing
        // about the letters around them.
        if (symbol == russian::Gap && lastSymbol_ == russian::Gap)
            continue;
        ++pairs_[lastSymbol_][symbol];
        lastSymbol_ = symbol;
        if (symbol < russian::LetterCount) {
            const bool capital = russian::IsCapital(character);
            ++cases_[lastCase_][capital ? 1 : 0];
            lastCase_ = capital ? russian::AfterCapital : russian::AfterSmall;
        } else {
            lastCase_ = russian::AfterGap;
        }
    }
}

std::string ModelTables(const LetterPairCounts &counts)
{
    using namespace russian;
    std::ostringstream out;
    out << "// The letter-pair model of Russian: the cost, in sixteenths of a bit, of each\n"
           "// symbol after each other one (rows: the symbol before; columns: the one after;\n"
           "// symbols as in russian_alphabet.h, a gap after a gap never counted), and of a\n"
           "// letter's case after a gap, a small letter or a capital.\n"
           "// Made by kirilon_language_model from the Russian manual pages of Debian's\n"
           "// manpages-ru; the README tells how to make it again. Do not edit.\n";
    out << "inline constexpr std::array<std::array<std::uint16_t, " << SymbolCount << ">, " << SymbolCount
        << "> PairCosts = {{\n";
    for (int before = 0; before < SymbolCount; ++before) {
        std::uint64_t total = 0;
        for (int after = 0; after < SymbolCount; ++after)
            total += counts.Pair(before, after);
        const int outcomes = before == Gap ? SymbolCount - 1 : SymbolCount;
        out << "    {";
        for (int after = 0; after < SymbolCount; ++after) {
            const int cost = before == Gap && after == Gap ? 0 : CostOf(counts.Pair(before, after), total, outcomes);
            out << (after == 0 ? "" : ", ") << cost;
        }
        out << "},\n";
    }
    out << "}};\n";
    out << "inline constexpr std::array<std::array<std::uint16_t, 2>, " << CaseStates << "> CaseCosts = {{\n";
    for (int before = 0; before < CaseStates; ++before) {
        const std::uint64_t total = counts.Case(before, false) + counts.Case(before, true);
        out << "    {" << CostOf(counts.Case(before, false), total, 2) << ", "
            << CostOf(counts.Case(before, true), total, 2) << "},\n";
    }
    out << "}};\n";
    return out.str();
}

} // namespace kirilon::language_model
