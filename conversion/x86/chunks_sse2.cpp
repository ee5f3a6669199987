// Built for every x86-64 processor (SSE2).
#include "chunks.h"

#include "chunk_loop.h"

namespace kirilon::x86_chunks {

std::size_t ConvertChunks(const std::uint8_t *in, std::size_t size, std::uint8_t *output) noexcept
{
    for (std::size_t i = 0; i < size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(output + i), ConvertSixteen(bytes));
    }
    return size;
}

std::size_t CollapseChunksBaseline(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                                   unsigned &lastWasSpace) noexcept
{
    return CollapseChunksHere(in, size, output, lastWasSpace);
}

bool HasShuffle() noexcept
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
