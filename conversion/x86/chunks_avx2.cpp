// Built with -mavx2 -mpopcnt; the kernel table calls it only where the processor has them.
#include "chunks.h"

#include "chunk_loop.h"
#include "utf8_chunk_loop.h"

namespace kirilon::x86_chunks {

std::size_t Avx2Bytes(const PairTables &tables, const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                      unsigned &lastWasSpace) noexcept
{
    const std::size_t length = ConvertChunks32Here(tables, in, size, out);
    if (size > 0)
        lastWasSpace = in[size - 1] == 0x20 ? 1 : 0;
    return length;
}

std::size_t Avx2FirstLacking(const PairTables &tables, const std::uint8_t *in, std::size_t size) noexcept
{
    return FirstLackingHere<32>(tables, in, size);
}

constinit const Kernels Avx2Kernels {
    .bytes = Avx2Bytes, .bytesCollapsing = CollapseChunks32Here,
    .utf8 = Utf8Chunks32Here<false>, .utf8Collapsing = Utf8Chunks32Here<true>, .firstLacking = Avx2FirstLacking,
};

} // namespace kirilon::x86_chunks
