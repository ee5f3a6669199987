#include "name_mask.h"

#include "utf8.h"

#include <algorithm>

namespace kirilon {

namespace {

// The small letter of a capital in the scripts that file names here are
// written in: Latin (with Latin-1 and Latin Extended-A), Greek and Cyrillic.
char32_t FoldCase(char32_t c) noexcept
{
    const auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    const bool even = c % 2 == 0;
    if (in(U'A', U'Z') || (in(0xC0, 0xDE) && c != 0xD7) || (in(0x391, 0x3AB) && c != 0x3A2)
        || in(0x410, 0x42F))
        return c + 0x20;
    if (in(0x400, 0x40F))
        return c + 0x50;
    if (c == 0x178)
        return 0xFF;
    if ((in(0x100, 0x137) && even) || (in(0x139, 0x148) && !even) || (in(0x14A, 0x177) && even)
        || (in(0x179, 0x17E) && !even) || (in(0x460, 0x481) && even) || (in(0x48A, 0x4BF) && even)
        || (in(0x4C1, 0x4CE) && !even) || (in(0x4D0, 0x52F) && even))
        return c + 1;
    return c;
}

std::u32string Folded(std::string_view text)
{
    std::u32string characters = DecodeUtf8(text);
    std::transform(characters.begin(), characters.end(), characters.begin(), FoldCase);
    return characters;
}

// "*" and "?" over whole characters; a "*" that fails to stretch further
// falls back to the last "*" seen, which keeps the match linear in practice.
bool WildcardMatches(std::u32string_view pattern, std::u32string_view name) noexcept
{
    std::size_t p = 0, n = 0;
    std::size_t starAt = std::u32string_view::npos, nameAtStar = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            starAt = p++;
            nameAtStar = n;
        } else if (starAt != std::u32string_view::npos) {
            p = starAt + 1;
            n = ++nameAtStar;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

} // namespace

NameMask::NameMask(std::string_view mask)
{
    while (!mask.empty()) {
        const auto end = std::min(mask.find(';'), mask.size());
        const std::u32string pattern = Folded(mask.substr(0, end));
        mask.remove_prefix(std::min(end + 1, mask.size()));
        if (pattern.empty())
            continue;
        patterns_.push_back(pattern);
        if (pattern.size() >= 2 && pattern.ends_with(U".*"))
            patterns_.push_back(pattern.substr(0, pattern.size() - 2));
    }
}

bool NameMask::Matches(std::string_view shownName) const
{
    const std::u32string name = Folded(shownName);
    return std::any_of(patterns_.begin(), patterns_.end(),
                       [&name](const std::u32string &pattern) { return WildcardMatches(pattern, name); });
}

} // namespace kirilon
