// Built with -mavx2 -mpopcnt; the kernel table calls it only where the processor has them.
#include "chunks.h"

#include "chunk_loop.h"
#include "utf8_chunk_loop.h"

namespace kirilon::x86_chunks::avx2 {

std::size_t Cp1251(const std::uint8_t *in, std::size_t size, std::uint8_t *out, unsigned &lastWasSpace) noexcept
{
    const std::size_t length = ConvertChunks32Here(in, size, out);
    if (size > 0)
        lastWasSpace = in[size - 1] == 0x20 ? 1 : 0;
    return length;
}

std::size_t Cp1251Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                             unsigned &lastWasSpace) noexcept
{
    return CollapseChunks32Here(in, size, out, lastWasSpace);
}

std::size_t Utf8(const std::uint8_t *in, std::size_t size, std::uint8_t *out, unsigned &lastWasSpace) noexcept
{
    return Utf8Chunks32Here<false>(in, size, out, lastWasSpace);
}

std::size_t Utf8Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                           unsigned &lastWasSpace) noexcept
{
    return Utf8Chunks32Here<true>(in, size, out, lastWasSpace);
}

} // namespace kirilon::x86_chunks::avx2
