#include "verdict/wide_text.h"

#include <algorithm>
#include <initializer_list>

namespace kirilon {

namespace {

bool StartsWith(std::span<const std::uint8_t> head, std::initializer_list<std::uint8_t> mark) noexcept
{
    return head.size() >= mark.size() && std::equal(mark.begin(), mark.end(), head.begin());
}

// Whether the two lanes of a character hold zeros in nearly every one of the
// `units` characters, and the lowest byte does not (a run of zeros is no text).
bool HighBytesZero(std::size_t high, std::size_t higher, std::size_t lowest, std::size_t units) noexcept
{
    const std::size_t nearlyAll = units - units / 16;
    return high >= nearlyAll && higher >= nearlyAll && lowest <= units / 2;
}

// Whether one lane's zeros, the high bytes of the ASCII characters, show it:
// at least one character in 32 is ASCII, and the other lane holds an eighth
// as many zeros at most.
bool LaneOfHighBytes(std::size_t zeros, std::size_t otherZeros, std::size_t pairs) noexcept
{
    constexpr std::size_t FewestZeros = 4;
    return zeros >= FewestZeros && zeros >= pairs / 32 && otherZeros * 8 <= zeros;
}

} // namespace

std::optional<CodePageVerdict> WideTextByMark(std::span<const std::uint8_t> head) noexcept
{
    if (StartsWith(head, {0xFF, 0xFE, 0x00, 0x00}) || StartsWith(head, {0x00, 0x00, 0xFE, 0xFF}))
        return CodePageVerdict::Utf32;
    if (StartsWith(head, {0xFF, 0xFE}) || StartsWith(head, {0xFE, 0xFF}))
        return CodePageVerdict::Utf16;
    return std::nullopt;
}

std::optional<CodePageVerdict> WideTextByZeros(const std::array<std::size_t, 4> &zeros, std::size_t length) noexcept
{
    const std::size_t units = length / 4;
    constexpr std::size_t FewestUnits = 4;
    if (units >= FewestUnits &&
        (HighBytesZero(zeros[2], zeros[3], zeros[0], units) || HighBytesZero(zeros[1], zeros[0], zeros[3], units)))
        return CodePageVerdict::Utf32;
    const std::size_t pairs = length / 2;
    const std::size_t even = zeros[0] + zeros[2];
    const std::size_t odd = zeros[1] + zeros[3];
    if (LaneOfHighBytes(odd, even, pairs) || LaneOfHighBytes(even, odd, pairs))
        return CodePageVerdict::Utf16;
    return std::nullopt;
}

} // namespace kirilon
