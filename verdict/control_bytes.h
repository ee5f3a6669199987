#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kirilon {

// The control bytes of a sample (below 0x20, and DEL): where its zero bytes
// fall, counted by their offset's place in four, which is the pattern UTF-16
// and UTF-32 text leaves; and how many are bytes no text holds.
//
// What a DOS file holds besides text counts as text: tab, line and page
// ends, the end-of-file mark 0x1A, and the codes a dot-matrix printer takes
// from a report printed to a file: ESC and its command with up to three
// parameters (ESC x 0, ESC 3 24, ESC $ n n: any bytes, NUL among them), SO
// and DC4 for double width, SI and DC2 for condensed print, DC1 and DC3, CAN,
// BS for overstrike, VT. What is left, NUL outside a printer command among
// them, no text holds.
class ControlBytes {
public:
    // The control byte `byte` at `offset` in the sample; the bytes of the
    // sample are given in order.
    void Take(std::uint8_t byte, std::size_t offset) noexcept
    {
        if (byte == 0)
            ++zeros_[offset % 4];
        if (byte == Escape)
            commandEnd_ = offset + 1 + CommandLength;
        else if (IsForeign(byte) && offset >= commandEnd_)
            ++foreign_;
    }

    // The zero bytes at offsets 4n, 4n + 1, 4n + 2 and 4n + 3.
    const std::array<std::size_t, 4> &Zeros() const noexcept { return zeros_; }

    // The control bytes no text holds.
    std::size_t Foreign() const noexcept { return foreign_; }

    static constexpr bool IsForeign(std::uint8_t byte) noexcept
    {
        constexpr std::uint32_t TextControls = 1u << 0x08 | 1u << 0x09 | 1u << 0x0A | 1u << 0x0B | 1u << 0x0C |
                                               1u << 0x0D | 1u << 0x0E | 1u << 0x0F | 1u << 0x11 | 1u << 0x12 |
                                               1u << 0x13 | 1u << 0x14 | 1u << 0x18 | 1u << 0x1A | 1u << 0x1B;
        return byte == 0x7F || (byte < 0x20 && (TextControls >> byte & 1u) == 0);
    }

private:
    static constexpr std::uint8_t Escape = 0x1B;
    // An ESC/P command's letter and its parameters, at most: ESC $ nL nH,
    // ESC C NUL n.
    static constexpr std::size_t CommandLength = 4;

    std::array<std::size_t, 4> zeros_ {};
    std::size_t foreign_ = 0;
    std::size_t commandEnd_ = 0;
};

} // namespace kirilon
