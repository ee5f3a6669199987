// Built with -mssse3; the kernel table calls it only where the processor has SSSE3.
#include "chunks.h"

#include "chunk_loop.h"
#include "utf8_chunk_loop.h"
#include "utf8_decode_loop.h"

namespace kirilon::x86_chunks {

// Turns each source byte into one target byte, so input and output offsets stay equal. Size must
// be a multiple of 16: with 20, the second turn would load and store bytes 16 to 31.
std::size_t Ssse3Bytes(const PairTables &tables, const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                       unsigned &lastWasSpace) noexcept
{
    const UpperRows<16> upper(tables);
    for (std::size_t i = 0; i < size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        // One byte of 0x80 or above sends all sixteen through the row lookup.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i),
                         _mm_movemask_epi8(bytes) == 0 ? bytes : __m128i(ConvertByRows<16>(upper, bytes)));
    }
    // Empty input leaves the caller's flag as it was.
    if (size > 0)
        lastWasSpace = in[size - 1] == 0x20 ? 1 : 0;
    return size;
}

// DecodeCyrillicRun's flags are Collapse, then ToUtf8; swapped, they would still compile.
constinit const Kernels Ssse3Kernels {
    .bytes = Ssse3Bytes, .bytesCollapsing = CollapseChunksHere,
    .utf8 = Utf8ChunksHere<false>, .utf8Collapsing = Utf8ChunksHere<true>, .firstLacking = FirstLackingHere<16>,
    .utf8ToBytes = DecodeCyrillicRun<16, false, false>, .utf8ToBytesCollapsing = DecodeCyrillicRun<16, true, false>,
    .utf8ToUtf8 = DecodeCyrillicRun<16, false, true>, .utf8ToUtf8Collapsing = DecodeCyrillicRun<16, true, true>,
};

} // namespace kirilon::x86_chunks
