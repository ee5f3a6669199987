// Built for every x86-64 processor (SSE2).
#include "chunks.h"

#include "chunk_loop.h"
#include "conversion/scalar_kernels.h"

namespace kirilon::x86_chunks {

std::size_t Sse2Cp1251(const std::uint8_t *in, std::size_t size, std::uint8_t *out, unsigned &lastWasSpace) noexcept
{
    for (std::size_t i = 0; i < size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), ConvertSixteen(bytes));
    }
    if (size > 0)
        lastWasSpace = in[size - 1] == 0x20 ? 1 : 0;
    return size;
}

constinit const Kernels Sse2Kernels {
    .cp1251 = Sse2Cp1251, .cp1251Collapsing = CollapseChunksHere,
    // Without a byte shuffle the sequences cannot be looked up sixteen bytes
    // at a time: the word loop does it, eight bytes of ASCII a turn.
    .utf8 = scalar::Utf8, .utf8Collapsing = scalar::Utf8Collapsing,
};

} // namespace kirilon::x86_chunks
