#pragma once

#include "conversion/line_ends.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace kirilon {

// The line-end rule, applied to a block of converted output after the
// kernels have written it, so that it holds for every encoding and kernel
// alike. CR and LF are one byte each, the same in every output encoding, and
// never dropped by the space rule, so the converted bytes hold the source's
// CRs and LFs side by side as the source does.
//
// For LF output, a CR that ends a block is held back: only the next block
// tells whether an LF follows it. The next block writes it first when its
// first byte is no LF; at the end of the text EndOfText gives it.
//
// Whether the text so far ends with a CR carries the rule across blocks.
class LineEndStage {
public:
    explicit LineEndStage(LineEnds ends) noexcept : ends_(ends) {}

    LineEnds Ends() const noexcept { return ends_; }

    // The most output bytes the rule makes of `convertedBytes` converted bytes.
    static constexpr std::size_t MaxOutputOf(LineEnds ends, std::size_t convertedBytes) noexcept
    {
        switch (ends) {
        case LineEnds::AsStored: return convertedBytes;
        case LineEnds::Lf: return convertedBytes + 1;       // the CR held back before
        case LineEnds::Crlf: return 2 * convertedBytes;     // every byte an LF
        }
        return 2 * convertedBytes;
    }

    // The rule rewrites the converted bytes front to back, 64 at a time, and
    // the writing stays at least this far behind the reading, so that a
    // vector stored whole never lands on bytes not yet read...
    static constexpr std::size_t Gap = 64;
    // ...and it reads up to this far past the converted bytes.
    static constexpr std::size_t ReadSlack = 64;

    // Where in a block's room the kernels write the converted bytes of a
    // block of `sourceSize` bytes: the gap, and for LF one byte more for the
    // CR held back before, for CR LF one for each source byte, each of which
    // may be an LF that grows.
    static constexpr std::size_t ConvertedOffset(LineEnds ends, std::size_t sourceSize) noexcept
    {
        switch (ends) {
        case LineEnds::AsStored: return 0;
        case LineEnds::Lf: return Gap + 1;   // and the CR held back before
        case LineEnds::Crlf: return sourceSize + Gap;
        }
        return sourceSize + Gap;
    }
    std::size_t ConvertedOffset(std::size_t sourceSize) const noexcept { return ConvertedOffset(ends_, sourceSize); }

    // The room a block of `sourceSize` bytes, `convertedBytes` once converted, needs.
    static constexpr std::size_t RoomFor(LineEnds ends, std::size_t sourceSize, std::size_t convertedBytes) noexcept
    {
        if (ends == LineEnds::AsStored)
            return convertedBytes;
        const std::size_t rewritten = ConvertedOffset(ends, sourceSize) + convertedBytes + ReadSlack;
        return rewritten > MaxOutputOf(ends, convertedBytes) ? rewritten : MaxOutputOf(ends, convertedBytes);
    }

    // Rewrites the `length` converted bytes at `room + ConvertedOffset(...)`
    // into `room` with the rule; returns the output's length. The text so far
    // ends with a CR or not (`afterCarriageReturn`).
    std::size_t Apply(std::uint8_t *room, std::size_t offset, std::size_t length,
                      bool afterCarriageReturn) const noexcept;

    // How many bytes more (or, as -1, fewer) the rule makes of the converted
    // output of `bytes[index]`, in a block of `bytes` that comes after a CR or
    // not, as the bytes arrive one by one: a CR's output comes with the byte
    // after it, so that the output of a block's first bytes alone is the
    // start of the block's output.
    int WidthChange(std::span<const std::uint8_t> bytes, std::size_t index, bool afterCarriageReturn) const noexcept;

    // What the output still owes at the end of a text that ends with a CR or
    // not: the CR held back, for LF output.
    std::span<const std::uint8_t> EndOfText(bool afterCarriageReturn) const noexcept;

private:
    std::size_t ToLf(std::uint8_t *room, std::size_t offset, std::size_t length, bool afterCarriageReturn) const noexcept;
    std::size_t ToCrlf(std::uint8_t *room, std::size_t offset, std::size_t length,
                       bool afterCarriageReturn) const noexcept;

    LineEnds ends_;
};

} // namespace kirilon
