// Built with -mssse3; the kernel table calls it only where the processor has SSSE3.
#include "chunks.h"

#include "chunk_loop.h"
#include "utf8_chunk_loop.h"

namespace kirilon::x86_chunks::ssse3 {

std::size_t Cp1251Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                             unsigned &lastWasSpace) noexcept
{
    return CollapseChunksHere(in, size, out, lastWasSpace);
}

std::size_t Utf8(const std::uint8_t *in, std::size_t size, std::uint8_t *out, unsigned &lastWasSpace) noexcept
{
    return Utf8ChunksHere<false>(in, size, out, lastWasSpace);
}

std::size_t Utf8Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                           unsigned &lastWasSpace) noexcept
{
    return Utf8ChunksHere<true>(in, size, out, lastWasSpace);
}

} // namespace kirilon::x86_chunks::ssse3
