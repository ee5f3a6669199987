#pragma once

#include "conversion/conversion_options.h"
#include "conversion/kernel_table.h"
#include "conversion/output_encoding.h"
#include "conversion/pair_tables.h"
#include "conversion/utf8_source.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kirilon {

// The byte rule of the conversion run, applied to a block at a time: each
// source character becomes the target's form of it (for 866 to 1251, each
// byte its ConvertLetter value), and with the space rule a space that follows
// a written space is dropped. Whether the last written byte was a space
// carries the rule across blocks; a run starts with it written as 0x00. For
// UTF-8 output each source byte becomes its character's UTF-8 bytes, whole
// within the block that holds the byte; a UTF-8 source's character cut by a
// block's end is written with the next block (see Utf8Source). A character
// the target has no place for fails the block with UnconvertibleText.
class BlockConverter {
public:
    // Room that Convert may scribble on past the bytes it reports.
    static constexpr std::size_t OutputSlack = 16;

    // With the kernels of the highest instruction level this processor has,
    // unless told; tests and benchmarks name each level (one above the
    // processor's gives the highest it has).
    explicit BlockConverter(const ConversionOptions &options, const Kernels &kernels = BestKernels()) noexcept
        : options_(options), tables_(&PairTablesFor(options.source, options.encoding)), chunks_(kernels.For(options)),
          rest_(ScalarKernels().For(options)), firstLacking_(kernels.firstLacking)
    {
        if (options.source == CodePage::Utf8)
            utf8_.emplace(options, kernels.Utf8RunFor(options));
    }
    BlockConverter(const ConversionOptions &options, KernelLevel level) noexcept
        : BlockConverter(options, KernelsUpTo(level))
    {
    }

    // The room Convert needs for a block of `sourceSize` bytes.
    static constexpr std::size_t OutputRoom(OutputEncoding encoding, std::size_t sourceSize) noexcept
    {
        return sourceSize * MaxOutputPerByte(encoding) + OutputSlack;
    }

    const ConversionOptions &Options() const noexcept { return options_; }

    // Converts `source`, which starts at offset `start` of the source file,
    // into `output`, which holds OutputRoom(source.size()) bytes; returns how
    // many bytes of output the block gave. Fails with UnconvertibleText,
    // naming the character's offset, before writing anything of a block of
    // a single-byte source that holds one the target lacks.
    std::size_t Convert(std::span<const std::uint8_t> source, std::uint8_t *output, std::int64_t start = 0);

    // The same, one byte at a time: the plain form that the fast one must match.
    std::size_t ConvertByteByByte(std::span<const std::uint8_t> source, std::uint8_t *output, std::int64_t start = 0);

    // How many bytes at the end of the blocks so far wait for the next one
    // to finish their character: none but for a UTF-8 source.
    std::size_t HeldBack() const noexcept { return utf8_ ? utf8_->HeldBack() : 0; }

    // For a block that Convert started with `lastWasSpace`: how many output
    // bytes its first `sourceCount` bytes gave...
    std::size_t OutputLengthOf(std::span<const std::uint8_t> source, bool lastWasSpace,
                               std::size_t sourceCount) const noexcept;
    // ...and how many of its source bytes come before the one that gave the
    // output byte at `outputIndex` (the byte a failed write did not take
    // whole: a character cut by a failed write counts as not written).
    std::size_t SourceBytesBefore(std::span<const std::uint8_t> source, bool lastWasSpace,
                                  std::size_t outputIndex) const noexcept;

    bool LastWasSpace() const noexcept { return lastWasSpace_; }

    // Carries on as after output that ended with a space, or with another byte.
    void ContinueAfter(bool lastWasSpace) noexcept { lastWasSpace_ = lastWasSpace; }

private:
    std::size_t WidthOf(std::uint8_t byte) const noexcept
    {
        return options_.encoding == OutputEncoding::Utf8 ? tables_->utf8[byte].length : 1;
    }

    // Fails on the first byte of `source` whose character the target lacks.
    void CheckPlaces(std::span<const std::uint8_t> source, std::int64_t start) const;

    ConversionOptions options_;
    const PairTables *tables_;
    std::optional<Utf8Source> utf8_;  // for a UTF-8 source
    Kernels::Kernel chunks_;   // the whole chunks of a block
    Kernels::Kernel rest_;     // the bytes after them
    LackingFinder *firstLacking_;
    bool lastWasSpace_ = false;
};

} // namespace kirilon
