#pragma once

// The bytes of one vector register, sixteen (SSSE3) or thirty-two (AVX2),
// with the few operations the chunk loops look bytes up with, so that a
// lookup is written once for both widths. Included by the source files built
// with a byte shuffle; like the loops, it lives in an unnamed namespace so
// that the copies built for different processors stay apart.

#include <array>
#include <cstddef>
#include <cstdint>
#include <tmmintrin.h>
#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace kirilon::x86_chunks {
namespace {

// Sixteen bytes for the byte shuffle to look up, aligned so that a shuffle
// can take them from memory.
struct alignas(16) ShuffleTable : std::array<std::uint8_t, 16> {};

template <std::size_t Width>
struct ByteVector;

template <>
struct ByteVector<16> {
    __m128i value;

    ByteVector() noexcept = default;
    ByteVector(__m128i bytes) noexcept : value(bytes) {}
    operator __m128i() const noexcept { return value; }

    static ByteVector Splat(std::uint8_t byte) noexcept { return _mm_set1_epi8(static_cast<char>(byte)); }
    static ByteVector Load(const std::uint8_t *at) noexcept
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    }
    // A bit for each byte: its high bit.
    friend std::uint32_t MaskOf(ByteVector a) noexcept { return static_cast<std::uint32_t>(_mm_movemask_epi8(a)); }
    static ByteVector Table(const ShuffleTable &table) noexcept { return Table(table.data()); }
    // Sixteen bytes from 16-byte aligned memory.
    static ByteVector Table(const std::uint8_t *aligned) noexcept
    {
        return _mm_load_si128(reinterpret_cast<const __m128i *>(aligned));
    }

    // Each byte of `table` that `indices` names, or zero for an index with its high bit set.
    friend ByteVector Lookup(ByteVector table, ByteVector indices) noexcept
    {
        return _mm_shuffle_epi8(table, indices);
    }
    friend ByteVector operator+(ByteVector a, ByteVector b) noexcept { return _mm_add_epi8(a, b); }
    friend ByteVector operator-(ByteVector a, ByteVector b) noexcept { return _mm_sub_epi8(a, b); }
    // Unsigned, stopping at 0xFF.
    friend ByteVector AddSaturated(ByteVector a, ByteVector b) noexcept { return _mm_adds_epu8(a, b); }
    friend ByteVector operator&(ByteVector a, ByteVector b) noexcept { return _mm_and_si128(a, b); }
    friend ByteVector operator|(ByteVector a, ByteVector b) noexcept { return _mm_or_si128(a, b); }
    // The bits of `b` where `a` has none.
    friend ByteVector AndNot(ByteVector a, ByteVector b) noexcept { return _mm_andnot_si128(a, b); }
    // 0xFF where the bytes are equal, else zero.
    friend ByteVector operator==(ByteVector a, ByteVector b) noexcept { return _mm_cmpeq_epi8(a, b); }
    // 0xFF where the byte's high bit is set, else zero.
    friend ByteVector IsHigh(ByteVector a) noexcept { return _mm_cmplt_epi8(a, _mm_setzero_si128()); }
    // Each 16-bit lane shifted: bits of a byte's neighbour come in at the top.
    template <int Bits>
    ByteVector ShiftLanesRight() const noexcept
    {
        return _mm_srli_epi16(value, Bits);
    }
};

#if defined(__AVX2__)

// The same for AVX2, whose shuffle looks up each 16-byte half in its own
// copy of the table.
template <>
struct ByteVector<32> {
    __m256i value;

    ByteVector() noexcept = default;
    ByteVector(__m256i bytes) noexcept : value(bytes) {}
    operator __m256i() const noexcept { return value; }

    static ByteVector Splat(std::uint8_t byte) noexcept { return _mm256_set1_epi8(static_cast<char>(byte)); }
    static ByteVector Load(const std::uint8_t *at) noexcept
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
    }
    friend std::uint32_t MaskOf(ByteVector a) noexcept { return static_cast<std::uint32_t>(_mm256_movemask_epi8(a)); }
    static ByteVector Table(const ShuffleTable &table) noexcept { return Table(table.data()); }
    static ByteVector Table(const std::uint8_t *aligned) noexcept
    {
        return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(aligned)));
    }

    friend ByteVector Lookup(ByteVector table, ByteVector indices) noexcept
    {
        return _mm256_shuffle_epi8(table, indices);
    }
    friend ByteVector operator+(ByteVector a, ByteVector b) noexcept { return _mm256_add_epi8(a, b); }
    friend ByteVector operator-(ByteVector a, ByteVector b) noexcept { return _mm256_sub_epi8(a, b); }
    friend ByteVector AddSaturated(ByteVector a, ByteVector b) noexcept { return _mm256_adds_epu8(a, b); }
    friend ByteVector operator&(ByteVector a, ByteVector b) noexcept { return _mm256_and_si256(a, b); }
    friend ByteVector operator|(ByteVector a, ByteVector b) noexcept { return _mm256_or_si256(a, b); }
    friend ByteVector AndNot(ByteVector a, ByteVector b) noexcept { return _mm256_andnot_si256(a, b); }
    friend ByteVector operator==(ByteVector a, ByteVector b) noexcept { return _mm256_cmpeq_epi8(a, b); }
    friend ByteVector IsHigh(ByteVector a) noexcept { return _mm256_cmpgt_epi8(_mm256_setzero_si256(), a); }
    template <int Bits>
    ByteVector ShiftLanesRight() const noexcept
    {
        return _mm256_srli_epi16(value, Bits);
    }
};

#endif

} // namespace
} // namespace kirilon::x86_chunks
