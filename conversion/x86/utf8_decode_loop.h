#pragma once

// The UTF-8 source's decoder, included (after chunk_loop.h) by the source
// files built with a byte shuffle: like chunk_loop.h, it lives in an unnamed
// namespace so that the copies built for different processors stay apart.
//
// A Russian text in UTF-8 is ASCII and two-byte letters, all of them D0 or D1
// and a continuation byte: a chunk of nothing else is decoded at once. Each
// lead's letter, (lead & 1) << 6 | (next & 0x3F), is an index into the
// target's 128 Cyrillic bytes, looked up as the upper half of a single-byte
// table is; the continuation bytes are then dropped as the space rule drops
// spaces. Anything else (other characters, a letter the target lacks,
// invalid bytes) ends the run there, for the byte loop to take, or to fail
// at its offset.

#include "conversion/pair_tables.h"

#include <cstddef>
#include <cstdint>

namespace kirilon::x86_chunks {
namespace {

inline std::size_t StoreKept(ByteVector<16> chunk, std::uint32_t kept, std::uint8_t *out) noexcept
{
    if (kept == 0xFFFFu) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), chunk);
        return 16;
    }
    return PackKept(chunk, kept, out);
}

#if defined(__AVX2__)
inline std::size_t StoreKept(ByteVector<32> chunk, std::uint32_t kept, std::uint8_t *out) noexcept
{
    if (kept == 0xFFFFFFFFu) {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), chunk);
        return 32;
    }
    return PackKept32(chunk, kept, out);
}
#endif

template <std::size_t Width, bool Collapse, bool ToUtf8>
std::size_t DecodeCyrillicRun(const CyrillicTables &tables, const std::uint8_t *in, std::size_t size,
                              std::uint8_t *output, std::size_t &written, unsigned &lastWasSpaceAcrossCalls) noexcept
{
    using Bytes = ByteVector<Width>;
    constexpr std::uint32_t AllBytes = Width == 32 ? 0xFFFFFFFFu : 0xFFFFu;
    const UpperRows<Width> letters(tables.bytes.data());
    const Bytes lackingRows = Bytes::Table(tables.lackingRows.data());
    unsigned lastWasSpace = lastWasSpaceAcrossCalls;
    std::uint8_t *out = output;
    std::size_t i = 0;
    // The byte after a chunk is read with it: a letter's second byte. A
    // chunk whose last byte is a lead stops before it, for the next chunk
    // to start with that letter.
    std::size_t step = Width;
    for (; i + Width + 1 <= size; i += step) {
        const Bytes bytes = Bytes::Load(in + i);
        const std::uint32_t high = MaskOf(bytes);
        std::uint32_t kept = AllBytes;
        step = Width;
        Bytes chunk = bytes;
        if (high != 0) {
            const Bytes leadBytes = (bytes & Bytes::Splat(0xFE)) == Bytes::Splat(0xD0);
            const std::uint32_t leads = MaskOf(leadBytes);
            const std::uint32_t continuations = MaskOf((bytes & Bytes::Splat(0xC0)) == Bytes::Splat(0x80));
            // Each high byte a lead or the continuation right after one.
            if ((leads | continuations) != high || continuations != ((leads << 1) & AllBytes))
                break;
            if ((leads >> (Width - 1)) != 0) {
                kept = AllBytes >> 1;
                step = Width - 1;
            }
            if constexpr (!ToUtf8) {
                const Bytes next = Bytes::Load(in + i + 1);
                const Bytes index = Bytes::Splat(0x80) | ((bytes == Bytes::Splat(0xD1)) & Bytes::Splat(0x40)) |
                                    (next & Bytes::Splat(0x3F));
                if ((~MaskOf(LackingOf(lackingRows, index) == Bytes::Splat(0)) & leads & kept) != 0)
                    break;
                chunk = (ConvertByRows(letters, index) & leadBytes) | AndNot(leadBytes, bytes);
                kept &= ~continuations;
            }
        }
        if constexpr (Collapse) {
            const std::uint32_t spaces = MaskOf(bytes == Bytes::Splat(' ')) & (AllBytes >> (Width - step));
            kept &= ~(spaces & ((spaces << 1) | lastWasSpace));
            // A dropped byte is a space after a space, and a continuation
            // is no space: the chunk ends with a space written exactly when
            // its last byte taken is one.
            lastWasSpace = (spaces >> (step - 1)) & 1;
        }
        out += StoreKept(chunk, kept, out);
    }
    if constexpr (!Collapse) {
        if (i > 0)
            lastWasSpace = in[i - 1] == ' ' ? 1 : 0;
    }
    lastWasSpaceAcrossCalls = lastWasSpace;
    written = static_cast<std::size_t>(out - output);
    return i;
}

} // namespace
} // namespace kirilon::x86_chunks
