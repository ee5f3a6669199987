#pragma once

#include "converting_reader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace kirilon {

// What the runs of one caller need besides their files, kept from run to run:
// a block and its converted copy for a source that fits in one block, read
// on the caller's own thread, and the read-ahead reader, with its ring and
// its thread, for larger ones. Each is made when a run first needs it, so a
// caller that converts many files makes them once.
//
// The output's room is made for the widest output that a run has asked
// for so far: a caller whose runs all convert alike makes it once.
//
// One run at a time: the buffers belong to the run that uses them until it ends.
class ConversionBuffers {
public:
    // Short of memory, the blocks are made smaller, down to this size (so
    // that a verdict still reads its whole sample from the first block).
    static constexpr std::size_t SmallestBlockSize = 64 * 1024;

    explicit ConversionBuffers(std::size_t blockSize) noexcept : blockSize_(blockSize) {}

    std::size_t BlockSize() const noexcept { return blockSize_; }

    // The block buffers, allocated on the first call that needs them (the
    // output's again when `options` convert into more bytes than it holds).
    // Where a block's buffer cannot be had, BlockSize becomes half as large,
    // down to SmallestBlockSize; fails with std::bad_alloc below that.
    std::span<std::uint8_t> SourceBlock();
    std::uint8_t *OutputBlock(const ConversionOptions &options); // a converted block and its slack

    // The reader, started on the first call that can start it (and again
    // when `options` convert into more bytes than its ring holds); none while
    // no thread can start, and the run then reads on its own thread: slower,
    // with the same results; none as well while there is no memory for its ring.
    ConvertingReader *Reader(const ConversionOptions &options);

private:
    template <class Make>
    std::unique_ptr<std::uint8_t[]> MadeWithin(const Make &make);
    // What the reader leaves free of the process's address space at least.
    static constexpr std::size_t HeadroomBytes = 2 * 1024 * 1024;
    void LeaveHeadroom();

    std::size_t blockSize_;
    std::size_t outputRoom_ = 0; // what output_ holds
    std::unique_ptr<std::uint8_t[]> source_;
    std::unique_ptr<std::uint8_t[]> output_;
    std::optional<ConvertingReader> reader_;
};

} // namespace kirilon
