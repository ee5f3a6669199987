#include "kernel_table.h"

#include "conversion/scalar_kernels.h"

#if defined(KIRILON_X86_CHUNKS)
#include "conversion/x86/chunks.h"
#include "conversion/x86/processor_features.h"

#include <algorithm>
#endif

namespace kirilon {

namespace {

constexpr Kernels Scalar {
    .cp1251 = scalar::Cp1251, .cp1251Collapsing = scalar::Cp1251Collapsing,
    .utf8 = scalar::Utf8, .utf8Collapsing = scalar::Utf8Collapsing,
};

#if defined(KIRILON_X86_CHUNKS)

using namespace x86_chunks;

const Kernels &KernelsOf(KernelLevel level) noexcept
{
    switch (level) {
    case KernelLevel::Sse2: return Sse2Kernels;
    case KernelLevel::Ssse3: return Ssse3Kernels;
    case KernelLevel::Avx2: return Avx2Kernels;
    case KernelLevel::Avx512Vbmi2: return Avx512Vbmi2Kernels;
    }
    return Sse2Kernels;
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
