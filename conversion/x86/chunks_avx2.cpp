// Built with -mavx2 -mpopcnt; called only where HasAvx2() says the processor has it.
#include "chunks.h"

#include "chunk_loop.h"
#include "utf8_chunk_loop.h"

namespace kirilon::x86_chunks {

// Exposes the 32-byte loops of the included headers to other source files: the loops sit in
// unnamed namespaces, so the copies compiled here with AVX2 stay apart from those built for other
// processors.
std::size_t ConvertChunksAvx2(const std::uint8_t *in, std::size_t size, std::uint8_t *output) noexcept
{
    return ConvertChunks32Here(in, size, output);
}

std::size_t CollapseChunksAvx2(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                               unsigned &lastWasSpace) noexcept
{
    return CollapseChunks32Here(in, size, output, lastWasSpace);
}

std::size_t Utf8ChunksAvx2(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                           unsigned &lastWasSpace) noexcept
{
    // Drops nothing, yet leaves lastWasSpace telling whether the last source byte is 0x20; a size
    // of 0 leaves it unchanged.
    return Utf8Chunks32Here<false>(in, size, output, lastWasSpace);
}

std::size_t Utf8CollapseChunksAvx2(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                                   unsigned &lastWasSpace) noexcept
{
    return Utf8Chunks32Here<true>(in, size, output, lastWasSpace);
}

} // namespace kirilon::x86_chunks
