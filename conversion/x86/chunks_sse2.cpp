// Built for every x86-64 processor (SSE2).
#include "chunks.h"

#include "conversion/scalar_kernels.h"

namespace kirilon::x86_chunks {

// Without a byte shuffle a table cannot be looked up sixteen bytes at a
// time: the byte and word loops do it, eight bytes of ASCII a turn to UTF-8.
constinit const Kernels Sse2Kernels {
    .bytes = scalar::Bytes, .bytesCollapsing = scalar::BytesCollapsing,
    .utf8 = scalar::Utf8, .utf8Collapsing = scalar::Utf8Collapsing, .firstLacking = scalar::FirstLacking,
    .utf8ToBytes = scalar::NoUtf8Run, .utf8ToBytesCollapsing = scalar::NoUtf8Run,
    .utf8ToUtf8 = scalar::NoUtf8Run, .utf8ToUtf8Collapsing = scalar::NoUtf8Run,
};

} // namespace kirilon::x86_chunks
