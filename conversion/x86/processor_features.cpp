#include "processor_features.h"

namespace kirilon::x86_chunks {

KernelLevel ProcessorKernelLevel() noexcept
{
    // Before main (a converter made by a static initializer) the processor
    // may not have been asked yet.
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("ssse3"))
        return KernelLevel::Sse2;
    // The AVX2 loop counts kept bytes with popcnt as well.
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("popcnt"))
        return KernelLevel::Ssse3;
    // The checks include the operating system's saving of the vector
    // registers: a processor with AVX-512 under a system that keeps only
    // the AVX registers reports none.
    if (!__builtin_cpu_supports("avx512bw") || !__builtin_cpu_supports("avx512vbmi") ||
        !__builtin_cpu_supports("avx512vbmi2") || !__builtin_cpu_supports("bmi2"))
        return KernelLevel::Avx2;
    return KernelLevel::Avx512Vbmi2;
}

} // namespace kirilon::x86_chunks
