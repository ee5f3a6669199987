#include "processor_features.h"

namespace kirilon::x86_chunks {

bool HasSsse3() noexcept
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

bool HasAvx2() noexcept
{
    // The AVX2 loop counts kept bytes with popcnt as well.
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return has;
}

bool HasAvx512Vbmi2() noexcept
{
    // The checks include the operating system's saving of the vector
    // registers: a processor with AVX-512 under a system that keeps only
    // the AVX registers reports none.
    static const bool has = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
                            __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2") &&
                            __builtin_cpu_supports("popcnt");
    return has;
}

} // namespace kirilon::x86_chunks
