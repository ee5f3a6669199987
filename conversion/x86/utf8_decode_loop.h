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
// spaces. Box drawing (E2 94 80 to E2 97 BF) goes the same way through a
// table of 256, sixteen shuffles, in the chunks that hold any. Anything else
// (other characters, one the target lacks, invalid bytes) ends the run
// there, for the byte loop to take, or to fail at its offset.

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

// Box drawing's 256 target bytes as sixteen shuffle rows.
template <std::size_t Width>
struct BoxRows {
    std::array<ByteVector<Width>, 16> rows;
    ByteVector<Width> lackingLow;
    ByteVector<Width> lackingHigh;

    explicit BoxRows(const CyrillicTables &tables) noexcept
        : lackingLow(ByteVector<Width>::Table(tables.boxLackingLowRows.data())),
          lackingHigh(ByteVector<Width>::Table(tables.boxLackingHighRows.data()))
    {
        for (std::size_t row = 0; row < rows.size(); ++row)
            rows[row] = ByteVector<Width>::Table(tables.boxBytes.data() + 16 * row);
    }
};

// Bit r for the rows 0 to 7.
constexpr ShuffleTable LowerRowBits = [] {
    ShuffleTable bits {};
    for (std::size_t row = 0; row < 8; ++row)
        bits[row] = static_cast<std::uint8_t>(1u << row);
    return bits;
}();

// (j & 3) * 64 for each j, the high bits of a box-drawing index from its middle byte.
constexpr ShuffleTable SixtyFourTimesLowBits = [] {
    ShuffleTable values {};
    for (std::size_t j = 0; j < 16; ++j)
        values[j] = static_cast<std::uint8_t>((j & 3) * 64);
    return values;
}();

// The target's byte of each box-drawing index (0 to 255), and whether it
// lacks it. Only the rows of the halves asked for are looked up: a report's
// frames (U+2500 to U+257F) and its shades and blocks (U+2580 to U+25FF)
// seldom meet in one chunk.
template <std::size_t Width>
inline ByteVector<Width> BoxBytesOf(const BoxRows<Width> &box, ByteVector<Width> index, bool lowerHalf, bool upperHalf,
                                    ByteVector<Width> &lacking) noexcept
{
    using Bytes = ByteVector<Width>;
    Bytes converted = Bytes::Splat(0);
    const std::size_t first = lowerHalf ? 0 : 8;
    const std::size_t end = upperHalf ? 16 : 8;
    for (std::size_t row = first; row < end; ++row) {
        const Bytes inRow = AddSaturated(index - Bytes::Splat(static_cast<std::uint8_t>(16 * row)), Bytes::Splat(0x70));
        converted = converted | Lookup(box.rows[row], inRow);
    }
    const Bytes lows = index & Bytes::Splat(0x0F);
    const Bytes rows = RowsOf(index);
    lacking = (Lookup(box.lackingLow, lows) & Lookup(Bytes::Table(LowerRowBits), rows)) |
              (Lookup(box.lackingHigh, lows) & Lookup(Bytes::Table(UpperRowBits), rows));
    return converted;
}

template <std::size_t Width, bool Collapse, bool ToUtf8>
std::size_t DecodeCyrillicRun(const CyrillicTables &tables, const std::uint8_t *in, std::size_t size,
                              std::uint8_t *output, std::size_t &written, unsigned &lastWasSpaceAcrossCalls) noexcept
{
    using Bytes = ByteVector<Width>;
    constexpr std::uint32_t AllBytes = Width == 32 ? 0xFFFFFFFFu : 0xFFFFu;
    const UpperRows<Width> letters(tables.bytes.data());
    const BoxRows<Width> box(tables);
    const Bytes lackingRows = Bytes::Table(tables.lackingRows.data());
    unsigned lastWasSpace = lastWasSpaceAcrossCalls;
    std::uint8_t *out = output;
    std::size_t i = 0;
    // The two bytes after a chunk are read with it: a character's last
    // bytes. A chunk that ends inside a character stops before its lead, for
    // the next chunk to start with it.
    std::size_t step = Width;
    for (; i + Width + 2 <= size; i += step) {
        const Bytes bytes = Bytes::Load(in + i);
        const std::uint32_t high = MaskOf(bytes);
        std::uint32_t kept = AllBytes;
        step = Width;
        Bytes chunk = bytes;
        if (high != 0) {
            const Bytes next = Bytes::Load(in + i + 1);
            const Bytes letterLeads = (bytes & Bytes::Splat(0xFE)) == Bytes::Splat(0xD0);
            const Bytes boxLeads = (bytes == Bytes::Splat(0xE2)) & ((next & Bytes::Splat(0xFC)) == Bytes::Splat(0x94));
            const std::uint32_t leads2 = MaskOf(letterLeads);
            const std::uint32_t leads3 = MaskOf(boxLeads);
            const std::uint32_t continuations = MaskOf((bytes & Bytes::Splat(0xC0)) == Bytes::Splat(0x80));
            // Each high byte a lead or a continuation of one, in place.
            if ((leads2 | leads3 | continuations) != high ||
                continuations != ((leads2 << 1 | leads3 << 1 | leads3 << 2) & AllBytes))
                break;
            if ((leads3 >> (Width - 2)) & 1)
                step = Width - 2;
            else if (((leads2 | leads3) >> (Width - 1)) & 1)
                step = Width - 1;
            kept = AllBytes >> (Width - step);
            if constexpr (!ToUtf8) {
                const Bytes index = Bytes::Splat(0x80) | ((bytes == Bytes::Splat(0xD1)) & Bytes::Splat(0x40)) |
                                    (next & Bytes::Splat(0x3F));
                std::uint32_t lacking = ~MaskOf(LackingOf(lackingRows, index) == Bytes::Splat(0)) & leads2;
                chunk = (ConvertByRows(letters, index) & letterLeads) | AndNot(letterLeads, bytes);
                if (leads3 != 0) {
                    const Bytes last = Bytes::Load(in + i + 2);
                    const Bytes boxIndex = Lookup(Bytes::Table(SixtyFourTimesLowBits), next & Bytes::Splat(0x0F)) |
                                           (last & Bytes::Splat(0x3F));
                    Bytes boxLacking = Bytes::Splat(0);
                    const std::uint32_t upperHalf = MaskOf(boxIndex) & leads3;
                    const Bytes boxBytes = BoxBytesOf(box, boxIndex, upperHalf != leads3, upperHalf != 0, boxLacking);
                    lacking |= ~MaskOf(boxLacking == Bytes::Splat(0)) & leads3;
                    chunk = (boxBytes & boxLeads) | AndNot(boxLeads, chunk);
                }
                if ((lacking & kept) != 0)
                    break;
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
