#pragma once

// The UTF-8 chunk loop, included (after chunk_loop.h) by the source files
// built with a byte shuffle: like chunk_loop.h, it lives in an unnamed
// namespace so that the copies built for different processors stay apart.

#include "conversion/output_encoding.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kirilon::x86_chunks {
namespace {

// Each byte of a chunk is first looked up as three vectors (the first,
// second and third byte of its sequence, zero where it has none) and its
// length; then every four bytes' sequences are packed one after another with
// one byte shuffle, chosen by the four lengths.

// The bytes that number `part` of the sequences of one row (high nibble) of
// code page 866, as a shuffle table indexed by the low nibble.
constexpr std::array<std::uint8_t, 16> SequencePartsOfRow(std::size_t row, std::size_t part)
{
    std::array<std::uint8_t, 16> parts{};
    for (std::size_t low = 0; low < 16; ++low) {
        const Utf8Sequence &sequence = Utf8Sequences[row << 4 | low];
        parts[low] = part < sequence.length ? sequence.bytes[part] : 0;
    }
    return parts;
}

constexpr std::array<std::uint8_t, 16> SequenceLengthsOfRow(std::size_t row)
{
    std::array<std::uint8_t, 16> lengths{};
    for (std::size_t low = 0; low < 16; ++low)
        lengths[low] = Utf8Sequences[row << 4 | low].length;
    return lengths;
}

// For the rows 0x80..0xF0: parts 0, 1, 2 and the length, sixteen bytes each.
struct RowTables {
    alignas(16) std::array<std::array<std::array<std::uint8_t, 16>, 4>, 8> rows;
};

constexpr RowTables HighRowTables = [] {
    RowTables tables{};
    for (std::size_t row = 8; row < 16; ++row) {
        for (std::size_t part = 0; part < MaxUtf8SequenceLength; ++part)
            tables.rows[row - 8][part] = SequencePartsOfRow(row, part);
        tables.rows[row - 8][3] = SequenceLengthsOfRow(row);
    }
    return tables;
}();

// Below 0x80 every byte is itself, one byte long: the lookup leaves those to
// a blend.
constexpr bool LowHalfIsItself()
{
    for (std::size_t byte = 0; byte < 0x80; ++byte)
        if (Utf8Sequences[byte].length != 1 || Utf8Sequences[byte].bytes[0] != byte)
            return false;
    return true;
}
static_assert(LowHalfIsItself());
static_assert(MaxUtf8SequenceLength == 3, "the packing below takes sequences of up to three bytes");

// Four bytes' sequences side by side: bytes 0-3 are their first bytes, 4-7
// their second and 8-11 their third. For each four lengths (0 to 3 each, the
// first byte's in the low two bits) the shuffle that packs them in order,
// and the packed length.
struct GroupPacking {
    alignas(16) std::array<std::array<std::uint8_t, 16>, 256> shuffles;
    std::array<std::uint8_t, 256> lengths;
};

constexpr GroupPacking GroupPackings = [] {
    GroupPacking packing{};
    for (unsigned index = 0; index < 256; ++index) {
        std::size_t length = 0;
        for (unsigned byte = 0; byte < 4; ++byte) {
            const unsigned count = (index >> (2 * byte)) & 3;
            for (unsigned part = 0; part < count; ++part)
                packing.shuffles[index][length++] = static_cast<std::uint8_t>(4 * part + byte);
        }
        packing.lengths[index] = static_cast<std::uint8_t>(length);
        for (std::size_t rest = length; rest < 16; ++rest)
            packing.shuffles[index][rest] = 0x80; // a zero byte
    }
    return packing;
}();

struct SixteenSequences {
    __m128i first;
    __m128i second;
    __m128i third;
    __m128i lengths;
};

inline __m128i LoadRow(std::size_t row, std::size_t part) noexcept
{
    return _mm_load_si128(reinterpret_cast<const __m128i *>(HighRowTables.rows[row][part].data()));
}

// The sequences of sixteen source bytes, by one shuffle per row and part. A
// byte outside the row gets an index with the high bit set, which the
// shuffle turns into zero: (byte - row start) saturating-plus 0x70 stays
// below 0x80 only for the row's sixteen values.
inline SixteenSequences SequencesOf(__m128i bytes) noexcept
{
    const __m128i high = _mm_cmplt_epi8(bytes, _mm_setzero_si128());
    SixteenSequences sequences{_mm_andnot_si128(high, bytes), _mm_setzero_si128(), _mm_setzero_si128(),
                               _mm_andnot_si128(high, _mm_set1_epi8(1))};
    for (std::size_t row = 0; row < 8; ++row) {
        const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 + 16 * row)));
        const __m128i index = _mm_adds_epu8(offset, _mm_set1_epi8(0x70));
        sequences.first = _mm_or_si128(sequences.first, _mm_shuffle_epi8(LoadRow(row, 0), index));
        sequences.second = _mm_or_si128(sequences.second, _mm_shuffle_epi8(LoadRow(row, 1), index));
        sequences.third = _mm_or_si128(sequences.third, _mm_shuffle_epi8(LoadRow(row, 2), index));
        sequences.lengths = _mm_or_si128(sequences.lengths, _mm_shuffle_epi8(LoadRow(row, 3), index));
    }
    return sequences;
}

// The bytes of a chunk that the space rule drops: a space after a space,
// the one before the chunk counted by `lastWasSpace`.
inline __m128i DroppedSpaces(__m128i bytes, unsigned lastWasSpace) noexcept
{
    const __m128i spaces = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x20));
    const __m128i before = _mm_or_si128(_mm_slli_si128(spaces, 1), _mm_cvtsi32_si128(lastWasSpace ? 0xFF : 0));
    return _mm_and_si128(spaces, before);
}

inline std::uint8_t *PackGroup(__m128i sideBySide, unsigned index, std::uint8_t *output) noexcept
{
    const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i *>(GroupPackings.shuffles[index].data()));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(output), _mm_shuffle_epi8(sideBySide, shuffle));
    return output + GroupPackings.lengths[index];
}

// Packs the sequences of sixteen bytes (a length of 0 drops a byte); writes
// up to 16 bytes past the packed ones.
inline std::uint8_t *PackSequences(const SixteenSequences &sequences, std::uint8_t *output) noexcept
{
    // The four lengths of each group of four as one index 0..255.
    const __m128i pairs = _mm_maddubs_epi16(sequences.lengths, _mm_set1_epi16(0x0401));
    const __m128i quads = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00100001));
    const __m128i narrow = _mm_packs_epi32(quads, quads);
    const auto indices = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(narrow, narrow)));
    // Group g's first and second bytes, then its third bytes at 8..11.
    const __m128i lowPairs = _mm_unpacklo_epi32(sequences.first, sequences.second);
    const __m128i highPairs = _mm_unpackhi_epi32(sequences.first, sequences.second);
    const __m128i third = sequences.third;
    output = PackGroup(_mm_unpacklo_epi64(lowPairs, third), indices & 0xFF, output);
    output = PackGroup(_mm_unpackhi_epi64(lowPairs, _mm_slli_si128(third, 4)), (indices >> 8) & 0xFF, output);
    output = PackGroup(_mm_unpacklo_epi64(highPairs, _mm_srli_si128(third, 8)), (indices >> 16) & 0xFF, output);
    output = PackGroup(_mm_unpackhi_epi64(highPairs, _mm_srli_si128(third, 4)), indices >> 24, output);
    return output;
}

// Whole 16-byte chunks to UTF-8, with the space rule when Collapse. A chunk
// of ASCII is stored as it is (packed when it drops a space).
template <bool Collapse>
std::size_t Utf8ChunksHere(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                           unsigned &lastWasSpaceAcrossCalls) noexcept
{
    unsigned lastWasSpace = lastWasSpaceAcrossCalls;
    std::uint8_t *out = output;
    for (std::size_t i = 0; i < size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const unsigned highBytes = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if constexpr (!Collapse) {
            if (highBytes == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out), bytes);
                out += 16;
                continue;
            }
            out = PackSequences(SequencesOf(bytes), out);
        } else {
            const __m128i dropped = DroppedSpaces(bytes, lastWasSpace);
            // A dropped byte is a space after a space, so the last written
            // byte of the chunk is a space exactly when its last byte is.
            lastWasSpace = in[i + 15] == 0x20 ? 1 : 0;
            if (highBytes == 0) {
                const auto droppedBits = static_cast<unsigned>(_mm_movemask_epi8(dropped));
                if (droppedBits == 0) {
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), bytes);
                    out += 16;
                } else {
                    out += PackKept(bytes, ~droppedBits & 0xFFFFu, out);
                }
                continue;
            }
            SixteenSequences sequences = SequencesOf(bytes);
            sequences.lengths = _mm_andnot_si128(dropped, sequences.lengths);
            out = PackSequences(sequences, out);
        }
    }
    if constexpr (!Collapse) {
        if (size > 0)
            lastWasSpace = in[size - 1] == 0x20 ? 1 : 0;
    }
    lastWasSpaceAcrossCalls = lastWasSpace;
    return static_cast<std::size_t>(out - output);
}

#if defined(__AVX2__)

inline __m256i LoadRow32(std::size_t row, std::size_t part) noexcept
{
    return _mm256_broadcastsi128_si256(LoadRow(row, part));
}

// SequencesOf for thirty-two bytes, given back as two halves for packing.
inline void SequencesOf32(__m256i bytes, SixteenSequences &low, SixteenSequences &high) noexcept
{
    const __m256i isHigh = _mm256_cmpgt_epi8(_mm256_setzero_si256(), bytes);
    __m256i first = _mm256_andnot_si256(isHigh, bytes);
    __m256i second = _mm256_setzero_si256();
    __m256i third = _mm256_setzero_si256();
    __m256i lengths = _mm256_andnot_si256(isHigh, _mm256_set1_epi8(1));
    for (std::size_t row = 0; row < 8; ++row) {
        const __m256i offset = _mm256_sub_epi8(bytes, _mm256_set1_epi8(static_cast<char>(0x80 + 16 * row)));
        const __m256i index = _mm256_adds_epu8(offset, _mm256_set1_epi8(0x70));
        first = _mm256_or_si256(first, _mm256_shuffle_epi8(LoadRow32(row, 0), index));
        second = _mm256_or_si256(second, _mm256_shuffle_epi8(LoadRow32(row, 1), index));
        third = _mm256_or_si256(third, _mm256_shuffle_epi8(LoadRow32(row, 2), index));
        lengths = _mm256_or_si256(lengths, _mm256_shuffle_epi8(LoadRow32(row, 3), index));
    }
    low = {_mm256_castsi256_si128(first), _mm256_castsi256_si128(second), _mm256_castsi256_si128(third),
           _mm256_castsi256_si128(lengths)};
    high = {_mm256_extracti128_si256(first, 1), _mm256_extracti128_si256(second, 1),
            _mm256_extracti128_si256(third, 1), _mm256_extracti128_si256(lengths, 1)};
}

// Utf8ChunksHere thirty-two bytes a turn where the chunk pair is not all
// ASCII; the rest (and ASCII) go through the sixteen-byte loop.
template <bool Collapse>
std::size_t Utf8Chunks32Here(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                             unsigned &lastWasSpaceAcrossCalls) noexcept
{
    unsigned lastWasSpace = lastWasSpaceAcrossCalls;
    std::uint8_t *out = output;
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + i));
        if (_mm256_movemask_epi8(bytes) == 0) {
            out += Utf8ChunksHere<Collapse>(in + i, 32, out, lastWasSpace);
            continue;
        }
        SixteenSequences low;
        SixteenSequences high;
        SequencesOf32(bytes, low, high);
        if constexpr (Collapse) {
            const __m128i lowBytes = _mm256_castsi256_si128(bytes);
            const __m128i highBytes = _mm256_extracti128_si256(bytes, 1);
            low.lengths = _mm_andnot_si128(DroppedSpaces(lowBytes, lastWasSpace), low.lengths);
            high.lengths = _mm_andnot_si128(DroppedSpaces(highBytes, in[i + 15] == 0x20 ? 1 : 0), high.lengths);
        }
        lastWasSpace = in[i + 31] == 0x20 ? 1 : 0;
        out = PackSequences(low, out);
        out = PackSequences(high, out);
    }
    out += Utf8ChunksHere<Collapse>(in + i, size - i, out, lastWasSpace);
    lastWasSpaceAcrossCalls = lastWasSpace;
    return static_cast<std::size_t>(out - output);
}

#endif

} // namespace
} // namespace kirilon::x86_chunks
