#pragma once

#include "conversion/conversion_options.h"
#include "conversion/pair_tables.h"

#include <cstddef>
#include <cstdint>

namespace kirilon {

// The x86 instruction levels with kernels of their own, lowest first; a
// level takes the instructions of the ones below it for granted.
enum class KernelLevel { Sse2, Ssse3, Avx2, Avx512Vbmi2 };

// "sse2", "ssse3", "avx2", "avx512-vbmi2": as --version and KIRILON_CPU_LEVEL spell it.
const char *KernelLevelName(KernelLevel level) noexcept;

// One instruction level's kernels, a slot for each kind of conversion: the
// `size` bytes at `in`, in a single-byte code page, to `out` through the
// pair's `tables`, returning the output length, with `lastWasSpace` (0 or 1)
// carrying the space rule across calls. A kernel writes every byte, also one
// whose character the target lacks (as a placeholder): the block converter
// fails the block before it gets there. Every slot is filled: a level without
// a kernel of its own for a slot holds a lower level's.
using KernelFunction = std::size_t(const PairTables &tables, const std::uint8_t *in, std::size_t size,
                                   std::uint8_t *out, unsigned &lastWasSpace) noexcept;

// The offset in the `size` bytes at `in` of the first whose character the
// pair's target lacks, or `size` when none is.
using LackingFinder = std::size_t(const PairTables &tables, const std::uint8_t *in, std::size_t size) noexcept;

// A UTF-8 source's leading run of whole chunks that hold nothing but ASCII
// and the Cyrillic characters of CyrillicTables, to the target (`toUtf8`: as
// they are, checked; else through `tables`), with `lastWasSpace` as for the
// kernels: returns the source bytes taken, up to the first chunk that holds
// anything else (or the last one, which may end inside a character), and
// puts the output's length in `written`. The caller takes what follows.
using Utf8RunFunction = std::size_t(const CyrillicTables &tables, const std::uint8_t *in, std::size_t size,
                                    std::uint8_t *out, std::size_t &written, unsigned &lastWasSpace) noexcept;

struct Kernels {
    using Kernel = KernelFunction *;
    using Utf8Run = Utf8RunFunction *;

    // The vector kernels take whole chunks (`size` a multiple of this), and
    // need as many bytes of room past the output; the scalar ones take any.
    static constexpr std::size_t ChunkBytes = 16;

    Kernel bytes;            // every byte through the tables' bytes, to a single-byte code page
    Kernel bytesCollapsing;  // the same, each space after a written space dropped
    Kernel utf8;             // every byte as its UTF-8 sequence
    Kernel utf8Collapsing;   // the same, each space after a written space dropped
    LackingFinder *firstLacking;
    Utf8Run utf8ToBytes;              // a UTF-8 source to a single-byte code page
    Utf8Run utf8ToBytesCollapsing;
    Utf8Run utf8ToUtf8;               // a UTF-8 source checked and written as it is
    Utf8Run utf8ToUtf8Collapsing;

    constexpr Kernel For(const ConversionOptions &options) const noexcept
    {
        if (options.encoding == OutputEncoding::Utf8)
            return options.collapseSpaces ? utf8Collapsing : utf8;
        return options.collapseSpaces ? bytesCollapsing : bytes;
    }

    constexpr Utf8Run Utf8RunFor(const ConversionOptions &options) const noexcept
    {
        if (options.encoding == OutputEncoding::Utf8)
            return options.collapseSpaces ? utf8ToUtf8Collapsing : utf8ToUtf8;
        return options.collapseSpaces ? utf8ToBytesCollapsing : utf8ToBytes;
    }
};

// The byte and word loops, without vector instructions.
const Kernels &ScalarKernels() noexcept;

// The kernels of the highest level this processor has, capped by the
// environment's KIRILON_CPU_LEVEL (sse2, ssse3, avx2) when it names one,
// chosen on the first call; the scalar ones where there are no x86 kernels.
const Kernels &BestKernels() noexcept;

// The level BestKernels' kernels are of; none where there are no x86 kernels.
const char *BestKernelLevelName() noexcept;

// The kernels of `level`, or of the highest level below it that this
// processor has, so that tests can ask for every level wherever they run.
const Kernels &KernelsUpTo(KernelLevel level) noexcept;

} // namespace kirilon
