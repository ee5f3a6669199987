#pragma once

#include "conversion/conversion_options.h"
#include "conversion/kernel_table.h"
#include "conversion/line_end_stage.h"
#include "conversion/output_encoding.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace kirilon {

// The byte rule of the conversion run, applied to a block at a time: each
// source byte becomes its ConvertLetter value, and with the space rule a space
// that follows a written space is dropped. Whether the last written byte was a
// space carries the rule across blocks; a run starts with it written as 0x00.
// For UTF-8 output each source byte becomes its character's UTF-8 bytes
// instead, whole within the block that holds the byte. The line-end rule then
// rewrites the block's output (see LineEndStage).
//
// What the output so far ends with carries the rules from block to block.
struct OutputEnd {
    bool space = false;            // the last byte written was a space
    bool carriageReturn = false;   // the last source byte was a CR
};

class BlockConverter {
public:
    // Room that Convert may scribble on past the bytes it reports.
    static constexpr std::size_t OutputSlack = 16;

    // With the kernels of the highest instruction level this processor has,
    // unless told; tests and benchmarks name each level (one above the
    // processor's gives the highest it has).
    explicit BlockConverter(const ConversionOptions &options, const Kernels &kernels = BestKernels()) noexcept
        : options_(options), chunks_(kernels.For(options)), rest_(ScalarKernels().For(options)),
          lineEnds_(options.lineEnds)
    {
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

    // Converts `source` into `output`, which holds OutputRoom(source.size())
    // bytes; returns how many bytes of output the block gave.
    std::size_t Convert(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept;

    // The same, one byte at a time: the plain form that the fast one must match.
    std::size_t ConvertByteByByte(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept;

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
        return options_.encoding == OutputEncoding::Utf8 ? Utf8Sequences[byte].length : 1;
    }
    // A byte that is written gives at least its CR held back before, or its own CR.
    std::size_t WidthWithLineEnds(std::span<const std::uint8_t> bytes, std::size_t index, OutputEnd before) const noexcept
    {
        const int width = static_cast<int>(WidthOf(bytes[index])) + lineEnds_.WidthChange(bytes, index, before.carriageReturn);
        return static_cast<std::size_t>(width);
    }

    ConversionOptions options_;
    Kernels::Kernel chunks_;   // the whole chunks of a block
    Kernels::Kernel rest_;     // the bytes after them
    LineEndStage lineEnds_;
    OutputEnd end_;
};

} // namespace kirilon
