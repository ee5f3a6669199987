/*
 * Picks the table of conversion kernels to run with. Where x86 kernels are built in, BestLevel
 * settles the level once, from the processor and the environment's cap, and both BestKernels and
 * BestKernelLevelName go through it, so the name reported matches the kernels in use. KernelsUpTo
 * goes around the cap. Without x86 kernels, every request gets the scalar table.
 */
#include "kernel_table.h"

#include "conversion/scalar_kernels.h"

#include <cstdlib>
#include <cstring>

#if defined(KIRILON_X86_CHUNKS)
#include "conversion/x86/chunks.h"
#include "conversion/x86/processor_features.h"

#include <algorithm>
#endif

namespace kirilon {

namespace {

constexpr Kernels Scalar {
    .bytes = scalar::Bytes, .bytesCollapsing = scalar::BytesCollapsing,
    .utf8 = scalar::Utf8, .utf8Collapsing = scalar::Utf8Collapsing, .firstLacking = scalar::FirstLacking,
    .utf8ToBytes = scalar::NoUtf8Run, .utf8ToBytesCollapsing = scalar::NoUtf8Run,
    .utf8ToUtf8 = scalar::NoUtf8Run, .utf8ToUtf8Collapsing = scalar::NoUtf8Run,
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
    // Only a value outside the enumerators gets here; the lowest level's kernels then serve.
    return Sse2Kernels;
}

// The level the environment caps the kernels at, for measuring the lower
// levels and for telling whether a fault is one level's: the processor's
// own when KIRILON_CPU_LEVEL names none.
KernelLevel CappedLevel() noexcept
{
    const KernelLevel processor = ProcessorKernelLevel();
    const char *const named = std::getenv("KIRILON_CPU_LEVEL");
    if (!named)
        return processor;
    // Names match exactly, so "AVX2" counts as no name at all. The minimum lets the variable lower
    // the level but not raise it: "avx2" on a processor at Ssse3 gives Ssse3.
    for (const KernelLevel level : {KernelLevel::Sse2, KernelLevel::Ssse3, KernelLevel::Avx2, KernelLevel::Avx512Vbmi2})
        if (std::strcmp(named, KernelLevelName(level)) == 0)
            return std::min(level, processor);
    return processor;
}

KernelLevel BestLevel() noexcept
{
    // Initialised once, even when threads race here; changing the environment after the first call
    // has no effect.
    static const KernelLevel best = CappedLevel();
    return best;
}

#endif

} // namespace

// CappedLevel compares the variable with these spellings, so changing one also changes what
// KIRILON_CPU_LEVEL accepts.
const char *KernelLevelName(KernelLevel level) noexcept
{
    switch (level) {
    case KernelLevel::Sse2: return "sse2";
    case KernelLevel::Ssse3: return "ssse3";
    case KernelLevel::Avx2: return "avx2";
    case KernelLevel::Avx512Vbmi2: return "avx512-vbmi2";
    }
    return "";
}

const Kernels &ScalarKernels() noexcept
{
    return Scalar;
}

#if defined(KIRILON_X86_CHUNKS)

const Kernels &BestKernels() noexcept
{
    return KernelsOf(BestLevel());
}

const char *BestKernelLevelName() noexcept
{
    return KernelLevelName(BestLevel());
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

const char *BestKernelLevelName() noexcept
{
    return "none";
}

const Kernels &KernelsUpTo(KernelLevel) noexcept
{
    return Scalar;
}

#endif

} // namespace kirilon
