// Built with -mavx2 -mpopcnt; the kernel table calls it only where the processor has them.
#include "chunks.h"

#include "chunk_loop.h"
#include "utf8_chunk_loop.h"
#include "utf8_decode_loop.h"

namespace kirilon::x86_chunks {

namespace {

// Adapts the plain conversion loop to the kernel signature: that loop knows nothing of the space
// flag, so it is set here.
std::size_t Avx2Bytes(const PairTables &tables, const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                      unsigned &lastWasSpace) noexcept
{
    // The size must be a multiple of 16: 48 bytes go as 32 and then 16, but 40 would read and
    // write 8 bytes past the end.
    const std::size_t length = ConvertChunks32Here(tables, in, size, out);
    // An empty call leaves the flag as it was, and there is no last byte to read.
    if (size > 0)
        lastWasSpace = in[size - 1] == 0x20 ? 1 : 0;
    return length;
}

} // namespace

// Outside the unnamed namespace because the AVX-512 table borrows it. Returns `size` when no byte
// is lacking; a tail shorter than 32 is tested byte by byte.
std::size_t Avx2FirstLacking(const PairTables &tables, const std::uint8_t *in, std::size_t size) noexcept
{
    return FirstLackingHere<32>(tables, in, size);
}

// In these four wrappers the second template argument turns on the space rule and the third
// selects UTF-8 output.
std::size_t Avx2Utf8ToBytes(const CyrillicTables &tables, const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                            std::size_t &written, unsigned &lastWasSpace) noexcept
{
    return DecodeCyrillicRun<32, false, false>(tables, in, size, out, written, lastWasSpace);
}

std::size_t Avx2Utf8ToBytesCollapsing(const CyrillicTables &tables, const std::uint8_t *in, std::size_t size,
                                      std::uint8_t *out, std::size_t &written, unsigned &lastWasSpace) noexcept
{
    return DecodeCyrillicRun<32, true, false>(tables, in, size, out, written, lastWasSpace);
}

std::size_t Avx2Utf8ToUtf8(const CyrillicTables &tables, const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                           std::size_t &written, unsigned &lastWasSpace) noexcept
{
    return DecodeCyrillicRun<32, false, true>(tables, in, size, out, written, lastWasSpace);
}

std::size_t Avx2Utf8ToUtf8Collapsing(const CyrillicTables &tables, const std::uint8_t *in, std::size_t size,
                                     std::uint8_t *out, std::size_t &written, unsigned &lastWasSpace) noexcept
{
    return DecodeCyrillicRun<32, true, true>(tables, in, size, out, written, lastWasSpace);
}

// Constant-initialized, so other files' static initializers can already read it.
constinit const Kernels Avx2Kernels {
    .bytes = Avx2Bytes, .bytesCollapsing = CollapseChunks32Here,
    .utf8 = Utf8Chunks32Here<false>, .utf8Collapsing = Utf8Chunks32Here<true>, .firstLacking = Avx2FirstLacking,
    .utf8ToBytes = Avx2Utf8ToBytes, .utf8ToBytesCollapsing = Avx2Utf8ToBytesCollapsing,
    .utf8ToUtf8 = Avx2Utf8ToUtf8, .utf8ToUtf8Collapsing = Avx2Utf8ToUtf8Collapsing,
};

} // namespace kirilon::x86_chunks
