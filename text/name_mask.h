#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kirilon {

// File-name patterns separated by ";" ("*.prn;*.txt"), with "*" for any run
// of characters and "?" for one, matched against a shown (UTF-8) name with
// letter case ignored, Latin and Cyrillic alike. Patterns keep their DOS
// meaning: one ending in ".*" also matches names without any dot, so "*.*"
// matches every name and "REPORT.*" matches "REPORT". An empty mask matches
// nothing.
class NameMask {
public:
    explicit NameMask(std::string_view mask);

    bool Matches(std::string_view shownName) const;

    // True for a mask without a single pattern ("", ";"), which matches nothing.
    bool IsEmpty() const noexcept { return patterns_.empty(); }

private:
    std::vector<std::u32string> patterns_; // case-folded
};

} // namespace kirilon
