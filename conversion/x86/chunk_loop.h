#pragma once

// The chunk loop, included by one source file per instruction set: it lives
// in an unnamed namespace so that the copies built for different processors
// are never merged by the linker.

#include "conversion/pair_tables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <emmintrin.h>
#if defined(__AVX2__)
#include <immintrin.h>
#endif
#include <tmmintrin.h>
#include "byte_vector.h"

namespace kirilon::x86_chunks {
namespace {

// A single-byte target's upper half (the bytes 0x80 to 0xFF of the source)
// as eight rows of sixteen, one byte shuffle each: a source byte of row k
// gets an index of 0x70 and up in it, (byte - row start) saturating-plus
// 0x70, and every other byte one with the high bit set, which the shuffle
// turns into zero. The lower half is ASCII in every code page and maps to
// itself. Loaded once per call from the pair's tables, whatever they are.
template <std::size_t Width>
struct UpperRows {
    std::array<ByteVector<Width>, 8> rows;

    explicit UpperRows(const PairTables &tables) noexcept : UpperRows(tables.bytes.data() + 0x80) {}

    // The 128 bytes at `upper`, 16-byte aligned.
    explicit UpperRows(const std::uint8_t *upper) noexcept
        : rows {Row(upper, 0), Row(upper, 1), Row(upper, 2), Row(upper, 3),
                Row(upper, 4), Row(upper, 5), Row(upper, 6), Row(upper, 7)}
    {
    }

    static ByteVector<Width> Row(const std::uint8_t *upper, std::size_t row) noexcept
    {
        return ByteVector<Width>::Table(upper + 16 * row);
    }
};

// Each byte's row, its high nibble, as a shuffle looks a row's value up.
template <std::size_t Width>
inline ByteVector<Width> RowsOf(ByteVector<Width> bytes) noexcept
{
    return bytes.template ShiftLanesRight<4>() & ByteVector<Width>::Splat(0x0F);
}

// Each byte's row index for row `row` of the upper half (see UpperRows).
template <std::size_t Width>
inline ByteVector<Width> IndexInRow(ByteVector<Width> bytes, std::size_t row) noexcept
{
    using Bytes = ByteVector<Width>;
    return AddSaturated(bytes - Bytes::Splat(static_cast<std::uint8_t>(0x80 + 16 * row)), Bytes::Splat(0x70));
}

template <std::size_t Width>
inline ByteVector<Width> ConvertByRows(const UpperRows<Width> &upper, ByteVector<Width> bytes) noexcept
{
    ByteVector<Width> converted = AndNot(IsHigh(bytes), bytes);
    for (std::size_t row = 0; row < upper.rows.size(); ++row)
        converted = converted | Lookup(upper.rows[row], IndexInRow(bytes, row));
    return converted;
}

// The first byte of whole chunks whose character the target lacks: each
// byte's bit in the pair's lackingRows, looked up by its low nibble and
// picked by its row (the lower half's rows pick none), a chunk at a time.
// Bit r for the upper half's row 8 + r, none for the lower half's.
constexpr ShuffleTable UpperRowBits = [] {
    ShuffleTable bits {};
    for (std::size_t row = 8; row < 16; ++row)
        bits[row] = static_cast<std::uint8_t>(1u << (row - 8));
    return bits;
}();

// Each byte of the upper half whose bit is set in `lackingRows` (see PairTables).
template <std::size_t Width>
inline ByteVector<Width> LackingOf(ByteVector<Width> lackingRows, ByteVector<Width> bytes) noexcept
{
    using Bytes = ByteVector<Width>;
    return Lookup(lackingRows, bytes & Bytes::Splat(0x0F)) & Lookup(Bytes::Table(UpperRowBits), RowsOf(bytes));
}

template <std::size_t Width>
inline std::size_t FirstLackingHere(const PairTables &tables, const std::uint8_t *in, std::size_t size) noexcept
{
    using Bytes = ByteVector<Width>;
    const Bytes lackingRows = Bytes::Table(tables.lackingRows.data());
    constexpr std::uint32_t AllBytes = Width == 32 ? 0xFFFFFFFFu : 0xFFFFu;
    std::size_t i = 0;
    for (; i + Width <= size; i += Width) {
        const Bytes bytes = Bytes::Load(in + i);
        const Bytes lacking = LackingOf(lackingRows, bytes);
        const std::uint32_t found = ~MaskOf(lacking == Bytes::Splat(0)) & AllBytes;
        if (found != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(found));
    }
    while (i < size && !tables.lacking[in[i]])
        ++i;
    return i;
}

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


inline std::size_t CollapseChunksHere(const PairTables &tables, const std::uint8_t *in, std::size_t size,
                                      std::uint8_t *output, unsigned &lastWasSpaceAcrossCalls) noexcept
{
    const UpperRows<16> upper(tables);
    unsigned lastWasSpace = lastWasSpaceAcrossCalls;
    std::size_t length = 0;
    for (std::size_t i = 0; i < size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const auto spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x20))));
        const unsigned dropped = spaces & ((spaces << 1) | lastWasSpace);
        // A dropped byte is a space after a space, so the last written byte
        // of the chunk is a space exactly when its last byte is.
        lastWasSpace = spaces >> 15;
        length += PackKept(ConvertByRows<16>(upper, bytes), ~dropped & 0xFFFFu, output + length);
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

inline std::size_t ConvertChunks32Here(const PairTables &tables, const std::uint8_t *in, std::size_t size,
                                       std::uint8_t *output) noexcept
{
    const UpperRows<32> upper(tables);
    const UpperRows<16> upper16(tables);
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(output + i),
                            _mm256_movemask_epi8(bytes) == 0 ? bytes : __m256i(ConvertByRows<32>(upper, bytes)));
    }
    for (; i < size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(output + i), ConvertByRows<16>(upper16, bytes));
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
inline std::size_t CollapseChunks32Here(const PairTables &tables, const std::uint8_t *in, std::size_t size,
                                        std::uint8_t *output, unsigned &lastWasSpaceAcrossCalls) noexcept
{
    const UpperRows<32> upper(tables);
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
        length += PackKept32(ConvertByRows<32>(upper, first), static_cast<std::uint32_t>(kept), output + length);
        length += PackKept32(ConvertByRows<32>(upper, second), static_cast<std::uint32_t>(kept >> 32), output + length);
    }
    unsigned rest = static_cast<unsigned>(lastWasSpace);
    length += CollapseChunksHere(tables, in + i, size - i, output + length, rest);
    lastWasSpaceAcrossCalls = rest;
    return length;
}

#endif

} // namespace
} // namespace kirilon::x86_chunks
