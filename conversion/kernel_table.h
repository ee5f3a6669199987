#pragma once

#include "conversion/conversion_options.h"

#include <cstddef>
#include <cstdint>

namespace kirilon {

// The x86 instruction levels with kernels of their own, lowest first; a
// level takes the instructions of the ones below it for granted.
enum class KernelLevel { Sse2, Ssse3, Avx2, Avx512Vbmi2 };

// One instruction level's kernels, a slot for each conversion: the `size`
// bytes at `in` to `out`, returning the output length, with `lastWasSpace`
// (0 or 1) carrying the space rule across calls. Every slot is filled: a
// level without a kernel of its own for a slot holds a lower level's.
using KernelFunction = std::size_t(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                                   unsigned &lastWasSpace) noexcept;

struct Kernels {
    using Kernel = KernelFunction *;

    // The vector kernels take whole chunks (`size` a multiple of this), and
    // need as many bytes of room past the output; the scalar ones take any.
    static constexpr std::size_t ChunkBytes = 16;

    Kernel cp1251;           // every byte through LetterMap
    Kernel cp1251Collapsing; // the same, each space after a written space dropped
    Kernel utf8;             // every byte as its Utf8Sequences entry
    Kernel utf8Collapsing;   // the same, each space after a written space dropped

    constexpr Kernel For(const ConversionOptions &options) const noexcept
    {
        if (options.encoding == OutputEncoding::Utf8)
            return options.collapseSpaces ? utf8Collapsing : utf8;
        return options.collapseSpaces ? cp1251Collapsing : cp1251;
    }
};

// The byte and word loops, without vector instructions.
const Kernels &ScalarKernels() noexcept;

// The kernels of the highest level this processor has, chosen on the first
// call; the scalar ones where there are no x86 kernels.
const Kernels &BestKernels() noexcept;

// The kernels of `level`, or of the highest level below it that this
// processor has, so that tests can ask for every level wherever they run.
const Kernels &KernelsUpTo(KernelLevel level) noexcept;

} // namespace kirilon
