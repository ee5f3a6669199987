#pragma once

#include "conversion/conversion_options.h"
#include "conversion/kernel_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kirilon {

// A UTF-8 source to its target, a block at a time: each character checked
// and written as the target writes it; the space rule as for any source. A
// character cut by the end of a block is held back and finished with the
// next one; a byte-order mark at the start of the source is dropped.
// Invalid UTF-8, and a character the target has no place for, fail with
// UnconvertibleText, which names its offset in the source.
class Utf8Source {
public:
    // `run` takes the runs of ASCII and Cyrillic letters (see Utf8RunFunction);
    // the byte loop here takes everything else.
    Utf8Source(const ConversionOptions &options, Kernels::Utf8Run run) noexcept
        : options_(options), run_(run), cyrillic_(&CyrillicTablesFor(options.encoding)),
          places_(&PlacesIn(options.encoding))
    {
    }

    // The room past the output a block of n bytes gives at most: the held
    // back character of the block before.
    static constexpr std::size_t HeldBackRoom = 4;

    // Converts `source`, which starts at offset `start` of the source, into
    // `output`; returns the output length.
    std::size_t Convert(std::span<const std::uint8_t> source, std::uint8_t *output, std::int64_t start,
                        unsigned &lastWasSpace);

    // How many bytes of a cut character wait for the next block: at the end
    // of the source, a cut character.
    std::size_t HeldBack() const noexcept { return heldLength_; }

    // For a block that Convert started with `lastWasSpace`: the output bytes
    // of its first `count` bytes, a character counted at its first byte.
    std::size_t OutputLengthOf(std::span<const std::uint8_t> source, bool lastWasSpace, std::size_t count) const noexcept;
    // How many of its bytes come before the one that gave output byte `index`.
    std::size_t SourceBytesBefore(std::span<const std::uint8_t> source, bool lastWasSpace, std::size_t index) const noexcept;

private:
    // One character at `at` (of `size` bytes there, at offset `offset`): its
    // length in bytes, 0 when cut by the end, after writing it at `out`.
    std::size_t Character(const std::uint8_t *at, std::size_t size, std::int64_t offset, std::uint8_t *&out,
                          unsigned &lastWasSpace) const;
    std::size_t Write(char32_t character, const std::uint8_t *bytes, std::size_t length, std::int64_t offset,
                      std::uint8_t *out) const;
    std::size_t WidthOf(std::uint8_t lead) const noexcept;

    ConversionOptions options_;
    Kernels::Utf8Run run_;
    const CyrillicTables *cyrillic_;
    const PlaceTable *places_;         // for a single-byte target
    std::array<std::uint8_t, 4> held_ {};
    std::size_t heldLength_ = 0;
};

} // namespace kirilon
