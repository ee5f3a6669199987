#pragma once

// The chunk loop, included by one source file per instruction set: it lives
// in an unnamed namespace so that the copies built for different processors
// are never merged by the linker.

#include "conversion/letter_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <emmintrin.h>
#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSSE3__)
#include <tmmintrin.h>
#endif
#if defined(__SSSE3__)
#include "byte_vector.h"
#endif

namespace kirilon::x86_chunks {
namespace {

constexpr std::uint8_t ShiftOf(std::size_t value)
{
    return static_cast<std::uint8_t>(LetterMap[value] - value);
}

#if defined(__SSSE3__)

// LetterMap as one add per high nibble (0x80..0xAF move by +0x40, 0xE0..0xEF
// by +0x10) and a few values that differ from their row (Ё and ё), worked
// out from the map at compile time: a byte shuffle looks the add up for
// sixteen or thirty-two bytes at once.
constexpr ShuffleTable RowShifts = [] {
    ShuffleTable shifts{};
    for (std::size_t row = 0; row < 16; ++row) {
        // The add that most values of the row take.
        std::size_t bestCount = 0;
        for (std::size_t low = 0; low < 16; ++low) {
            std::size_t count = 0;
            for (std::size_t other = 0; other < 16; ++other)
                count += ShiftOf(row << 4 | other) == ShiftOf(row << 4 | low);
            if (count > bestCount) {
                bestCount = count;
                shifts[row] = ShiftOf(row << 4 | low);
            }
        }
    }
    return shifts;
}();

constexpr bool IsRowException(std::size_t value)
{
    return ShiftOf(value) != RowShifts[value >> 4];
}

// A value whose conversion is its row's add plus `correction`.
struct LetterException {
    std::uint8_t value;
    std::uint8_t correction;
};

constexpr std::size_t CountRowExceptions()
{
    std::size_t count = 0;
    for (std::size_t value = 0; value < 256; ++value)
        count += IsRowException(value);
    return count;
}

constexpr auto RowExceptions = [] {
    std::array<LetterException, CountRowExceptions()> exceptions{};
    std::size_t count = 0;
    for (std::size_t value = 0; value < 256; ++value)
        if (IsRowException(value))
            exceptions[count++] = {static_cast<std::uint8_t>(value),
                                   static_cast<std::uint8_t>(ShiftOf(value) - RowShifts[value >> 4])};
    return exceptions;
}();

static_assert(RowExceptions.size() <= 2, "the letter map no longer is an add per row and a couple of exceptions");

// The vector form below, one byte at a time: it must give LetterMap.
constexpr bool RowFormGivesLetterMap()
{
    for (std::size_t value = 0; value < 256; ++value) {
        auto converted = static_cast<std::uint8_t>(value + RowShifts[value >> 4]);
        for (const LetterException &exception : RowExceptions)
            if (value == exception.value)
                converted = static_cast<std::uint8_t>(converted + exception.correction);
        if (converted != LetterMap[value])
            return false;
    }
    return true;
}
static_assert(RowFormGivesLetterMap());

// Each byte's row, its high nibble, as a shuffle looks a row's value up.
template <std::size_t Width>
inline ByteVector<Width> RowsOf(ByteVector<Width> bytes) noexcept
{
    return bytes.template ShiftLanesRight<4>() & ByteVector<Width>::Splat(0x0F);
}

template <std::size_t Width>
inline ByteVector<Width> ConvertByRows(ByteVector<Width> bytes) noexcept
{
    using Bytes = ByteVector<Width>;
    Bytes converted = bytes + Lookup(Bytes::Table(RowShifts), RowsOf(bytes));
    for (const LetterException &exception : RowExceptions)
        converted = converted + ((bytes == Bytes::Splat(exception.value)) & Bytes::Splat(exception.correction));
    return converted;
}

inline __m128i ConvertSixteen(__m128i bytes) noexcept
{
    return ConvertByRows<16>(bytes);
}

#else

// Without a byte shuffle: LetterMap as a few runs of byte values that all
// move by the same amount (0x80..0xAF by +0x40, and so on), worked out from
// the map at compile time, so that sixteen bytes convert at once with
// compares and adds.
struct LetterRun {
    std::uint8_t first;
    std::uint8_t last;
    std::uint8_t shift;
};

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

#endif

#if defined(__SSSE3__)

// For each 8-bit mask of kept bytes, the positions of those bytes in order,
// as the byte shuffle that moves them to the front of an 8-byte group; the
// bytes past them are zero. The second table does the same for the group at
// bytes 8 to 15 of a 16-byte shuffle lane.
constexpr std::uint64_t PositionsOfKept(unsigned kept, unsigned firstPosition)
{
    std::uint64_t positions = 0;
    unsigned length = 0;
    for (unsigned i = 0; i < 8; ++i)
        if ((kept >> i) & 1)
            positions |= std::uint64_t{firstPosition + i} << (8 * length++);
    for (; length < 8; ++length)
        positions |= std::uint64_t{0x80} << (8 * length); // a zero byte
    return positions;
}

template <unsigned FirstPosition>
constexpr auto PackShuffles = [] {
    std::array<std::uint64_t, 256> shuffles{};
    for (unsigned kept = 0; kept < 256; ++kept)
        shuffles[kept] = PositionsOfKept(kept, FirstPosition);
    return shuffles;
}();

// How many bits each 8-bit mask has (a popcount instruction is not part of SSSE3).
constexpr auto KeptCounts = [] {
    std::array<std::uint8_t, 256> counts{};
    for (unsigned kept = 0; kept < 256; ++kept)
        for (unsigned i = 0; i < 8; ++i)
            counts[kept] += (kept >> i) & 1;
    return counts;
}();

// The shuffle that packs the kept bytes of each 8-byte group of a 16-byte lane.
inline __m128i PackShuffle(unsigned lowKept, unsigned highKept) noexcept
{
    return _mm_set_epi64x(static_cast<long long>(PackShuffles<8>[highKept]),
                          static_cast<long long>(PackShuffles<0>[lowKept]));
}

// Bytes 8 to 15 of `bytes` to `at`, in one store (movhps).
inline void StoreHighHalf(std::uint8_t *at, __m128i bytes) noexcept
{
    _mm_storeh_pi(reinterpret_cast<__m64 *>(at), _mm_castsi128_ps(bytes));
}

// Moves the kept bytes of `chunk` (bit i of `kept` for byte i) to the front
// of `output`: one byte shuffle packs each 8-byte half.
inline std::size_t PackKept(__m128i chunk, unsigned kept, std::uint8_t *output) noexcept
{
    const __m128i packed = _mm_shuffle_epi8(chunk, PackShuffle(kept & 0xFF, kept >> 8));
    const std::size_t lowLength = KeptCounts[kept & 0xFF];
    _mm_storel_epi64(reinterpret_cast<__m128i *>(output), packed);
    StoreHighHalf(output + lowLength, packed);
    return lowLength + KeptCounts[kept >> 8];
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

// PackKept for 32 bytes: the shuffle works within each 16-byte lane, so the
// four 8-byte quarters are packed apart and stored one after the other. Each
// quarter's place comes from a count of the kept bytes before it, so that the
// stores do not wait for one another.
inline std::size_t PackKept32(__m256i chunk, std::uint32_t kept, std::uint8_t *output) noexcept
{
    const __m256i shuffle = _mm256_set_m128i(PackShuffle((kept >> 16) & 0xFF, kept >> 24),
                                             PackShuffle(kept & 0xFF, (kept >> 8) & 0xFF));
    const __m256i packed = _mm256_shuffle_epi8(chunk, shuffle);
    const __m128i low = _mm256_castsi256_si128(packed);
    const __m128i high = _mm256_extracti128_si256(packed, 1);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(output), low);
    StoreHighHalf(output + _mm_popcnt_u32(kept & 0xFF), low);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(output + _mm_popcnt_u32(kept & 0xFFFF)), high);
    StoreHighHalf(output + _mm_popcnt_u32(kept & 0xFFFFFF), high);
    return static_cast<std::size_t>(_mm_popcnt_u32(kept));
}

inline std::size_t ConvertChunks32Here(const std::uint8_t *in, std::size_t size, std::uint8_t *output) noexcept
{
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(output + i), ConvertByRows<32>(bytes));
    }
    for (; i < size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(output + i), ConvertSixteen(bytes));
    }
    return size;
}

inline std::uint32_t SpacesOf(__m256i bytes) noexcept
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(0x20))));
}

// Sixty-four bytes a turn, so that the space masks of two chunks are worked
// out together. Most chunks of a report drop a space or more, so every chunk
// is packed: a test for the ones that drop nothing would mostly guess wrong.
inline std::size_t CollapseChunks32Here(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                                        unsigned &lastWasSpaceAcrossCalls) noexcept
{
    std::uint64_t lastWasSpace = lastWasSpaceAcrossCalls;
    std::size_t length = 0;
    std::size_t i = 0;
    for (; i + 64 <= size; i += 64) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + i));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + i + 32));
        const std::uint64_t spaces = SpacesOf(first) | std::uint64_t{SpacesOf(second)} << 32;
        const std::uint64_t kept = ~(spaces & ((spaces << 1) | lastWasSpace));
        // A dropped byte is a space after a space, so the last written byte
        // is a space exactly when the last byte read is.
        lastWasSpace = spaces >> 63;
        length += PackKept32(ConvertByRows<32>(first), static_cast<std::uint32_t>(kept), output + length);
        length += PackKept32(ConvertByRows<32>(second), static_cast<std::uint32_t>(kept >> 32), output + length);
    }
    unsigned rest = static_cast<unsigned>(lastWasSpace);
    length += CollapseChunksHere(in + i, size - i, output + length, rest);
    lastWasSpaceAcrossCalls = rest;
    return length;
}

#endif

} // namespace
} // namespace kirilon::x86_chunks
