#pragma once

#include "conversion/conversion_options.h"
#include "conversion/kernel_table.h"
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
// instead, whole within the block that holds the byte.
class BlockConverter {
public:
    // Room that Convert may scribble on past the bytes it reports.
    static constexpr std::size_t OutputSlack = 16;

    // With the kernels of the highest instruction level this processor has,
    // unless told; tests and benchmarks name each level (one above the
    // processor's gives the highest it has).
    explicit BlockConverter(const ConversionOptions &options, const Kernels &kernels = BestKernels()) noexcept
        : options_(options), chunks_(kernels.For(options)), rest_(ScalarKernels().For(options))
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

    const ConversionOptions &Options() const noexcept { return options_; }

    // Converts `source` into `output`, which holds OutputRoom(source.size())
    // bytes; returns how many bytes of output the block gave.
    std::size_t Convert(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept;

    // The same, one byte at a time: the plain form that the fast one must match.
    std::size_t ConvertByteByByte(std::span<const std::uint8_t> source, std::uint8_t *output) noexcept;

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
        return options_.encoding == OutputEncoding::Utf8 ? Utf8Sequences[byte].length : 1;
    }

    ConversionOptions options_;
    Kernels::Kernel chunks_;   // the whole chunks of a block
    Kernels::Kernel rest_;     // the bytes after them
    bool lastWasSpace_ = false;
};

} // namespace kirilon
