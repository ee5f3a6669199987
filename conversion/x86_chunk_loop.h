#pragma once

// The chunk loop, included by one source file per instruction set: it lives
// in an unnamed namespace so that the copies built for different processors
// are never merged by the linker.

#include "letter_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <emmintrin.h>
#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSSE3__)
#include <tmmintrin.h>
#endif

namespace kirilon::x86_chunks {
namespace {

// LetterMap as a few runs of byte values that all move by the same amount
// (0x80..0xAF by +0x40, and so on), worked out from the map at compile time,
// so that sixteen bytes convert at once with compares and adds.
struct LetterRun {
    std::uint8_t first;
    std::uint8_t last;
    std::uint8_t shift;
};

constexpr std::uint8_t ShiftOf(std::size_t value)
{
    return static_cast<std::uint8_t>(LetterMap[value] - value);
}

constexpr bool StartsRun(std::size_t value)
{
    return ShiftOf(value) != 0 && (value == 0 || ShiftOf(value - 1) != ShiftOf(value));
}

constexpr std::size_t CountLetterRuns()
{
    std::size_t runs = 0;
    for (std::size_t value = 0; value < 256; ++value)
        runs += StartsRun(value);
    return runs;
}

constexpr auto LetterRuns = [] {
    std::array<LetterRun, CountLetterRuns()> runs{};
    std::size_t count = 0;
    for (std::size_t value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        if (StartsRun(value))
            runs[count++] = {byte, byte, ShiftOf(value)};
        else if (ShiftOf(value) != 0)
            runs[count - 1].last = byte;
    }
    return runs;
}();

static_assert(LetterRuns.size() <= 8, "the letter map no longer falls into a few runs");

inline __m128i ConvertSixteen(__m128i bytes) noexcept
{
    __m128i converted = bytes;
    for (const LetterRun &run : LetterRuns) {
        // first <= byte <= last, unsigned: (byte - first) saturating-minus (last - first) is 0.
        const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(run.first)));
        const __m128i beyond = _mm_subs_epu8(offset, _mm_set1_epi8(static_cast<char>(run.last - run.first)));
        const __m128i inside = _mm_cmpeq_epi8(beyond, _mm_setzero_si128());
        converted = _mm_add_epi8(converted, _mm_and_si128(inside, _mm_set1_epi8(static_cast<char>(run.shift))));
    }
    return converted;
}

#if defined(__SSSE3__)

// For each 8-bit mask of kept bytes, the positions of those bytes in order:
// the shuffle that moves them to the front of an 8-byte half.
// (A count of the mask's bits comes with it: a popcount instruction is not
// part of SSSE3.)
struct PackShuffle {
    std::array<std::uint8_t, 8> positions;
    std::size_t length;
};

constexpr auto PackShuffles = [] {
    std::array<PackShuffle, 256> shuffles{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        std::size_t length = 0;
        for (unsigned i = 0; i < 8; ++i)
            if ((mask >> i) & 1)
                shuffles[mask].positions[length++] = static_cast<std::uint8_t>(i);
        shuffles[mask].length = length;
        for (; length < 8; ++length)
            shuffles[mask].positions[length] = 0x80; // a zero byte, past the output length
    }
    return shuffles;
}();

// Moves the kept bytes of `chunk` (bit i of `kept` for byte i) to the front
// of `output`: one byte shuffle packs each 8-byte half.
inline std::size_t PackKept(__m128i chunk, unsigned kept, std::uint8_t *output) noexcept
{
    const PackShuffle &low = PackShuffles[kept & 0xFF];
    const PackShuffle &high = PackShuffles[kept >> 8];
    const __m128i shuffle = _mm_add_epi8(
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(low.positions.data())),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i *>(high.positions.data()))),
        _mm_set_epi8(8, 8, 8, 8, 8, 8, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0));
    const __m128i packed = _mm_shuffle_epi8(chunk, shuffle);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(output), packed);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(output + low.length), _mm_srli_si128(packed, 8));
    return low.length + high.length;
}

#else

// The same without a byte shuffle: every byte is stored, and a dropped one
// is overwritten by the next.
inline std::size_t PackKept(__m128i chunk, unsigned kept, std::uint8_t *output) noexcept
{
    alignas(16) std::uint8_t bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i *>(bytes), chunk);
    std::size_t length = 0;
    for (unsigned i = 0; i < 16; ++i) {
        output[length] = bytes[i];
        length += (kept >> i) & 1;
    }
    return length;
}

#endif

inline std::size_t CollapseChunksHere(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                                      unsigned &lastWasSpaceAcrossCalls) noexcept
{
    unsigned lastWasSpace = lastWasSpaceAcrossCalls;
    std::size_t length = 0;
    for (std::size_t i = 0; i < size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const auto spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x20))));
        const unsigned dropped = spaces & ((spaces << 1) | lastWasSpace);
        // A dropped byte is a space after a space, so the last written byte
        // of the chunk is a space exactly when its last byte is.
        lastWasSpace = spaces >> 15;
        length += PackKept(ConvertSixteen(bytes), ~dropped & 0xFFFFu, output + length);
    }
    lastWasSpaceAcrossCalls = lastWasSpace;
    return length;
}

#if defined(__AVX2__)

inline __m256i ConvertThirtyTwo(__m256i bytes) noexcept
{
    __m256i converted = bytes;
    for (const LetterRun &run : LetterRuns) {
        const __m256i offset = _mm256_sub_epi8(bytes, _mm256_set1_epi8(static_cast<char>(run.first)));
        const __m256i beyond = _mm256_subs_epu8(offset, _mm256_set1_epi8(static_cast<char>(run.last - run.first)));
        const __m256i inside = _mm256_cmpeq_epi8(beyond, _mm256_setzero_si256());
        converted = _mm256_add_epi8(converted, _mm256_and_si256(inside, _mm256_set1_epi8(static_cast<char>(run.shift))));
    }
    return converted;
}

inline __m128i ShuffleForHalves(const PackShuffle &low, const PackShuffle &high) noexcept
{
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(low.positions.data())),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i *>(high.positions.data())));
}

// PackKept for 32 bytes: the shuffle works within each 16-byte lane, so the
// four 8-byte quarters are packed apart and stored one after the other.
inline std::size_t PackKept32(__m256i chunk, std::uint32_t kept, std::uint8_t *output) noexcept
{
    const PackShuffle &first = PackShuffles[kept & 0xFF];
    const PackShuffle &second = PackShuffles[(kept >> 8) & 0xFF];
    const PackShuffle &third = PackShuffles[(kept >> 16) & 0xFF];
    const PackShuffle &fourth = PackShuffles[kept >> 24];
    const __m256i shuffle = _mm256_add_epi8(
        _mm256_set_m128i(ShuffleForHalves(third, fourth), ShuffleForHalves(first, second)),
        _mm256_set_epi64x(0x0808080808080808, 0, 0x0808080808080808, 0));
    const __m256i packed = _mm256_shuffle_epi8(chunk, shuffle);
    const __m128i low = _mm256_castsi256_si128(packed);
    const __m128i high = _mm256_extracti128_si256(packed, 1);
    std::uint8_t *at = output;
    _mm_storel_epi64(reinterpret_cast<__m128i *>(at), low);
    at += first.length;
    _mm_storel_epi64(reinterpret_cast<__m128i *>(at), _mm_srli_si128(low, 8));
    at += second.length;
    _mm_storel_epi64(reinterpret_cast<__m128i *>(at), high);
    at += third.length;
    _mm_storel_epi64(reinterpret_cast<__m128i *>(at), _mm_srli_si128(high, 8));
    at += fourth.length;
    return static_cast<std::size_t>(at - output);
}

inline std::size_t ConvertChunks32Here(const std::uint8_t *in, std::size_t size, std::uint8_t *output) noexcept
{
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(output + i), ConvertThirtyTwo(bytes));
    }
    for (; i < size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(output + i), ConvertSixteen(bytes));
    }
    return size;
}

inline std::size_t CollapseChunks32Here(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                                        unsigned &lastWasSpaceAcrossCalls) noexcept
{
    std::uint32_t lastWasSpace = lastWasSpaceAcrossCalls;
    std::size_t length = 0;
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + i));
        const auto spaces =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(0x20))));
        const std::uint32_t dropped = spaces & ((spaces << 1) | lastWasSpace);
        lastWasSpace = spaces >> 31;
        length += PackKept32(ConvertThirtyTwo(bytes), ~dropped, output + length);
    }
    unsigned rest = lastWasSpace;
    length += CollapseChunksHere(in + i, size - i, output + length, rest);
    lastWasSpaceAcrossCalls = rest;
    return length;
}

#endif

} // namespace
} // namespace kirilon::x86_chunks
