// Built with -mssse3; the kernel table calls it only where the processor has SSSE3.
#include "chunks.h"

#include "chunk_loop.h"
#include "utf8_chunk_loop.h"

namespace kirilon::x86_chunks {

constinit const Kernels Ssse3Kernels {
    // No SSSE3 form: with nothing to drop there is nothing for the shuffle
    // to pack, so SSE2's compares and adds stand.
    .cp1251 = Sse2Cp1251, .cp1251Collapsing = CollapseChunksHere,
    .utf8 = Utf8ChunksHere<false>, .utf8Collapsing = Utf8ChunksHere<true>,
};

} // namespace kirilon::x86_chunks
