// Built for every x86-64 processor (SSE2).
#include "chunks.h"

#include "chunk_loop.h"

namespace kirilon::x86_chunks::sse2 {

std::size_t Cp1251(const std::uint8_t *in, std::size_t size, std::uint8_t *out, unsigned &lastWasSpace) noexcept
{
    for (std::size_t i = 0; i < size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), ConvertSixteen(bytes));
    }
    if (size > 0)
        lastWasSpace = in[size - 1] == 0x20 ? 1 : 0;
    return size;
}

std::size_t Cp1251Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                             unsigned &lastWasSpace) noexcept
{
    return CollapseChunksHere(in, size, out, lastWasSpace);
}

} // namespace kirilon::x86_chunks::sse2
