#include "kernel_table.h"

#include "conversion/scalar_kernels.h"

#if defined(KIRILON_X86_CHUNKS)
#include "conversion/x86/chunks.h"
#include "conversion/x86/processor_features.h"

#include <algorithm>
#endif

namespace kirilon {

namespace {

constexpr Kernels Scalar{
    .cp1251 = scalar::Cp1251,
    .cp1251Collapsing = scalar::Cp1251Collapsing,
    .utf8 = scalar::Utf8,
    .utf8Collapsing = scalar::Utf8Collapsing,
};

#if defined(KIRILON_X86_CHUNKS)

using namespace x86_chunks;

constexpr Kernels Sse2{
    .cp1251 = sse2::Cp1251,
    .cp1251Collapsing = sse2::Cp1251Collapsing,
    // Without a byte shuffle the sequences cannot be looked up sixteen bytes
    // at a time: the word loop does it, eight bytes of ASCII a turn.
    .utf8 = scalar::Utf8,
    .utf8Collapsing = scalar::Utf8Collapsing,
};

constexpr Kernels Ssse3{
    // No SSSE3 form: with nothing to drop there is nothing for the shuffle
    // to pack, so SSE2's compares and adds stand.
    .cp1251 = sse2::Cp1251,
    .cp1251Collapsing = ssse3::Cp1251Collapsing,
    .utf8 = ssse3::Utf8,
    .utf8Collapsing = ssse3::Utf8Collapsing,
};

constexpr Kernels Avx2{
    .cp1251 = avx2::Cp1251,
    .cp1251Collapsing = avx2::Cp1251Collapsing,
    .utf8 = avx2::Utf8,
    .utf8Collapsing = avx2::Utf8Collapsing,
};

constexpr Kernels Avx512Vbmi2{
    // AVX-512 has no faster form: with nothing to compress, its byte permute
    // costs what AVX2's shuffle does.
    .cp1251 = avx2::Cp1251,
    .cp1251Collapsing = avx512vbmi2::Cp1251Collapsing,
    .utf8 = avx512vbmi2::Utf8,
    .utf8Collapsing = avx512vbmi2::Utf8Collapsing,
};

const Kernels &KernelsOf(KernelLevel level) noexcept
{
    switch (level) {
    case KernelLevel::Sse2: return Sse2;
    case KernelLevel::Ssse3: return Ssse3;
    case KernelLevel::Avx2: return Avx2;
    case KernelLevel::Avx512Vbmi2: return Avx512Vbmi2;
    }
    return Sse2;
}

#endif

} // namespace

const Kernels &ScalarKernels() noexcept
{
    return Scalar;
}

#if defined(KIRILON_X86_CHUNKS)

const Kernels &BestKernels() noexcept
{
    static const Kernels &best = KernelsOf(ProcessorKernelLevel());
    return best;
}

// Asks the processor again: only tests and benchmarks name a level.
const Kernels &KernelsUpTo(KernelLevel level) noexcept
{
    return KernelsOf(std::min(level, ProcessorKernelLevel()));
}

#else

const Kernels &BestKernels() noexcept
{
    return Scalar;
}

const Kernels &KernelsUpTo(KernelLevel) noexcept
{
    return Scalar;
}

#endif

} // namespace kirilon
