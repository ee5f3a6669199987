#pragma once

#include "conversion/conversion_options.h"
#include "conversion/kernel_table.h"
#include "conversion/line_end_stage.h"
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
// the target has no place for fails the block with UnconvertibleText. The
// line-end rule then rewrites the block's output (see LineEndStage).
//
// What the output so far ends with carries the rules from block to block.
struct OutputEnd {
    bool space = false;            // the last byte written was a space
    bool carriageReturn = false;   // the last source byte converted was a CR
};

class BlockConverter {
public:
    // Room that Convert may scribble on past the bytes it reports.
    static constexpr std::size_t OutputSlack = 16;

    // With the kernels of the highest instruction level this processor has,
    // unless told; tests and benchmarks name each level (one above the
    // processor's gives the highest it has).
    explicit BlockConverter(const ConversionOptions &options, const Kernels &kernels = BestKernels()) noexcept
        : options_(options), tables_(&PairTablesFor(options.source, options.encoding)), chunks_(kernels.For(options)),
          rest_(ScalarKernels().For(options)), firstLacking_(kernels.firstLacking), lineEnds_(options.lineEnds)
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
    static constexpr std::size_t OutputRoom(const ConversionOptions &options, std::size_t sourceSize) noexcept
    {
        // The kernels write behind the line-end rule's room (LineEndStage::ConvertedOffset).
        return LineEndStage::RoomFor(options.lineEnds, sourceSize, sourceSize * MaxOutputPerByte(options.encoding))
               + OutputSlack;
    }

    // What an output starts with before its first block (the byte-order
    // mark), and what it still owes after its last one, the text so far ending as `end`.
    static std::span<const std::uint8_t> StartOfText(const ConversionOptions &options) noexcept;
    std::span<const std::uint8_t> EndOfText(OutputEnd end) const noexcept
    {
        return lineEnds_.EndOfText(end.carriageReturn);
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
    // The output of those bytes alone is the start of the block's output.
    std::size_t OutputLengthOf(std::span<const std::uint8_t> source, OutputEnd before,
                               std::size_t sourceCount) const noexcept;
    // ...and how many of its source bytes come before the one that gave the
    // output byte at `outputIndex` (the byte a failed write did not take
    // whole: a character cut by a failed write counts as not written).
    std::size_t SourceBytesBefore(std::span<const std::uint8_t> source, OutputEnd before,
                                  std::size_t outputIndex) const noexcept;
    // The same after output that ended with a space or not, no CR before.
    std::size_t OutputLengthOf(std::span<const std::uint8_t> source, bool lastWasSpace,
                               std::size_t sourceCount) const noexcept
    {
        return OutputLengthOf(source, OutputEnd {lastWasSpace, false}, sourceCount);
    }
    std::size_t SourceBytesBefore(std::span<const std::uint8_t> source, bool lastWasSpace,
                                  std::size_t outputIndex) const noexcept
    {
        return SourceBytesBefore(source, OutputEnd {lastWasSpace, false}, outputIndex);
    }

    // How the output ends after the first `sourceCount` bytes of a block that
    // came after `before`.
    static OutputEnd EndAfter(std::span<const std::uint8_t> source, OutputEnd before, std::size_t sourceCount) noexcept;

    bool LastWasSpace() const noexcept { return end_.space; }
    OutputEnd End() const noexcept { return end_; }

    // Carries on as after output that ended with a space, or with another byte.
    void ContinueAfter(bool lastWasSpace) noexcept { end_ = {lastWasSpace, false}; }
    void ContinueAfter(OutputEnd end) noexcept { end_ = end; }

private:
    std::size_t WidthOf(std::uint8_t byte) const noexcept
    {
        return options_.encoding == OutputEncoding::Utf8 ? tables_->utf8[byte].length : 1;
    }
    // A byte that is written gives at least its CR held back before, or its own CR.
    std::size_t WidthWithLineEnds(std::span<const std::uint8_t> bytes, std::size_t index, OutputEnd before) const noexcept
    {
        const int width = static_cast<int>(WidthOf(bytes[index])) + lineEnds_.WidthChange(bytes, index, before.carriageReturn);
        return static_cast<std::size_t>(width);
    }

    // Fails on the first byte of `source` whose character the target lacks.
    void CheckPlaces(std::span<const std::uint8_t> source, std::int64_t start) const;

    ConversionOptions options_;
    const PairTables *tables_;
    std::optional<Utf8Source> utf8_;  // for a UTF-8 source
    Kernels::Kernel chunks_;   // the whole chunks of a block
    Kernels::Kernel rest_;     // the bytes after them
    LackingFinder *firstLacking_;
    LineEndStage lineEnds_;
    OutputEnd end_;
};

} // namespace kirilon
