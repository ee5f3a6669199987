#pragma once

#include "block_converter.h"
#include "in_out_error.h"
#include "platform_file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace kirilon {

// Bytes read, converted and written at a time: small enough that the block
// read and its converted copy stay in the processor's second-level cache
// between the read, the conversion and the write.
inline constexpr std::size_t ConversionBlockSize = 256 * 1024;

// The files, buffers and space state of one ConvertFile run. The receiver's
// calls stay in the ConvertFile template, so that a final receiver's Advance
// is inlined into the per-byte loop; everything else is here.
class ConversionRun {
public:
    // Builds the output name, opens the source, then opens and empties the
    // output, unless the output name reaches the source itself. Reads the size.
    ConversionRun(const std::string &sourcePath, bool collapseSpaces);

    std::int64_t Total() const noexcept { return total_; }

    // Reads the next block of the source, as far as its size at this moment,
    // converts it and writes it. Returns false at the end of the source. When
    // the write fails, the failure waits for ThrowWriteFailure, so that the
    // receiver first hears of the source bytes whose output did get written.
    bool CopyNextBlock();

    // The number of source bytes of the current block to report to the receiver.
    std::size_t BytesToAdvance() const noexcept { return bytesToAdvance_; }

    void ThrowWriteFailure() const;

    // The receiver failed while told about the byte at `index` of the current
    // block: cut the output back to what the run had written up to and
    // including that byte, so that nothing the receiver never heard of is in it.
    void KeepOutputUpTo(std::size_t index) noexcept;

    // Closes both files. A failure to close the output is reported, since its
    // data may not have reached the disk; the source was only read.
    void Complete();

private:
    PlatformFile source_;
    PlatformFile output_;
    BlockConverter converter_;
    std::unique_ptr<std::uint8_t[]> sourceBlock_;
    std::unique_ptr<std::uint8_t[]> outputBlock_;
    std::int64_t total_ = 0;
    std::int64_t position_ = 0;
    std::int64_t outputBefore_ = 0;         // output length before the current block
    std::size_t blockLength_ = 0;
    std::size_t blockOutputLength_ = 0;
    bool lastWasSpaceBefore_ = false;       // whether the block followed a written space
    std::size_t bytesToAdvance_ = 0;
    std::optional<EInOutError> writeFailure_;
};

} // namespace kirilon
