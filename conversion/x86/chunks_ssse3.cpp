// Built with -mssse3; called only where HasShuffle() says the processor has it.
#include "chunks.h"

#include "chunk_loop.h"
#include "utf8_chunk_loop.h"

namespace kirilon::x86_chunks {

// Exposes the 16-byte loops built with SSSE3; CollapseChunksBaseline calls a CollapseChunksHere
// too, and the unnamed namespace keeps that copy apart from this one.
std::size_t CollapseChunksShuffled(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                                   unsigned &lastWasSpace) noexcept
{
    return CollapseChunksHere(in, size, output, lastWasSpace);
}

std::size_t Utf8ChunksShuffled(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                               unsigned &lastWasSpace) noexcept
{
    return Utf8ChunksHere<false>(in, size, output, lastWasSpace);
}

std::size_t Utf8CollapseChunksShuffled(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                                       unsigned &lastWasSpace) noexcept
{
    // In a chunk with high bytes, a dropped space gets length 0 and packs to nothing: with
    // lastWasSpace 1, two opening spaces both vanish.
    return Utf8ChunksHere<true>(in, size, output, lastWasSpace);
}

} // namespace kirilon::x86_chunks
