#pragma once

// The UTF-8 chunk loop, included (after chunk_loop.h) by the source files
// built with a byte shuffle: like chunk_loop.h, it lives in an unnamed
// namespace so that the copies built for different processors stay apart.

#include "conversion/output_encoding.h"
#include "conversion/pair_tables.h"
#include "utf8_places.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kirilon::x86_chunks {
namespace {

// Each byte of a chunk is looked up as its middle byte, last byte and length
// (see utf8_places.h); then every four bytes' sequences are packed one after
// another with one byte shuffle, chosen by the four lengths.
//
// Many rows (high nibbles) of a code page's upper half are arithmetic: the
// letter rows have one length, one middle byte and one distance from the
// source byte to the last byte; those take one shuffle by the row. The
// others (box drawing, signs) are looked up by the low nibble, a table per
// row. The rows are worked out from the pair's tables once per call.

static_assert(MaxUtf8SequenceLength == 3, "the packing below takes sequences of up to three bytes");

inline bool IsArithmeticRow(const PairTables &tables, std::size_t row) noexcept
{
    const Utf8Sequence &first = tables.utf8[row << 4];
    for (std::size_t low = 0; low < 16; ++low) {
        const Utf8Sequence &sequence = tables.utf8[row << 4 | low];
        if (sequence.length != first.length || MiddleOf(sequence) != MiddleOf(first) ||
            static_cast<std::uint8_t>(LastOf(sequence) - (row << 4 | low)) != static_cast<std::uint8_t>(LastOf(first) - (row << 4)))
            return false;
    }
    return true;
}

template <std::size_t Width>
struct TableRow {
    std::uint8_t row;
    ByteVector<Width> lengths;
    ByteVector<Width> middles;
    ByteVector<Width> lasts;
};

// The rows as a whole: for arithmetic rows their length, middle byte and
// distance to the last byte; zero for the table rows, whose tables add them.
template <std::size_t Width>
struct Utf8Rows {
    ByteVector<Width> lengths;
    ByteVector<Width> middles;
    ByteVector<Width> distances;
    ByteVector<Width> tableRows; // 0xFF for a table row
    std::array<TableRow<Width>, 8> tables;
    std::size_t tableCount;

    explicit Utf8Rows(const PairTables &pair) noexcept
        : lengths(Zero()), middles(Zero()), distances(Zero()), tableRows(Zero()),
          tables {}, tableCount(0)
    {
        ShuffleTable rowLengths {}, rowMiddles {}, rowDistances {}, rowTables {};
        for (std::size_t row = 0; row < 16; ++row) {
            if (IsArithmeticRow(pair, row)) {
                const Utf8Sequence &first = pair.utf8[row << 4];
                rowLengths[row] = first.length;
                rowMiddles[row] = MiddleOf(first);
                rowDistances[row] = static_cast<std::uint8_t>(LastOf(first) - (row << 4));
                continue;
            }
            rowTables[row] = 0xFF;
            // Only the upper half's rows can be table rows: ASCII is its own.
            const std::size_t upper = (row - 8) * 16;
            tables[tableCount++] = {static_cast<std::uint8_t>(row), ByteVector<Width>::Table(pair.upperLengths.data() + upper),
                                    ByteVector<Width>::Table(pair.upperMiddles.data() + upper),
                                    ByteVector<Width>::Table(pair.upperLasts.data() + upper)};
        }
        lengths = ByteVector<Width>::Table(rowLengths);
        middles = ByteVector<Width>::Table(rowMiddles);
        distances = ByteVector<Width>::Table(rowDistances);
        tableRows = ByteVector<Width>::Table(rowTables);
    }

    static ByteVector<Width> Zero() noexcept { return ByteVector<Width>::Splat(0); }
};

// The sequences side by side of four bytes: bytes 0-3 are their middle
// bytes, 4-7 their last bytes, 8 the lead of three. For each four lengths
// (0 to 3 each, the first byte's in the low two bits) the shuffle that packs
// them in order, and the packed length.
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
            if (count == 3)
                packing.shuffles[index][length++] = 8;
            if (count >= 2)
                packing.shuffles[index][length++] = static_cast<std::uint8_t>(byte);
            if (count >= 1)
                packing.shuffles[index][length++] = static_cast<std::uint8_t>(4 + byte);
        }
        packing.lengths[index] = static_cast<std::uint8_t>(length);
        for (std::size_t rest = length; rest < 16; ++rest)
            packing.shuffles[index][rest] = 0x80; // a zero byte
    }
    return packing;
}();

template <std::size_t Width>
struct Sequences {
    ByteVector<Width> middles;
    ByteVector<Width> lasts;
    ByteVector<Width> lengths;
};

// The sequences of sixteen or thirty-two source bytes. For a table row, a
// byte outside the row gets an index with the high bit set, which the
// shuffle turns into zero: (byte - row start) saturating-plus 0x70 stays
// below 0x80 only for the row's sixteen values.
template <std::size_t Width>
inline Sequences<Width> SequencesOf(const Utf8Rows<Width> &forms, ByteVector<Width> bytes) noexcept
{
    using Bytes = ByteVector<Width>;
    const Bytes rows = RowsOf(bytes);
    const Bytes inTableRow = Lookup(forms.tableRows, rows);
    Sequences<Width> sequences{Lookup(forms.middles, rows), AndNot(inTableRow, bytes + Lookup(forms.distances, rows)),
                               Lookup(forms.lengths, rows)};
    for (std::size_t t = 0; t < forms.tableCount; ++t) {
        const TableRow<Width> &table = forms.tables[t];
        const Bytes offset = bytes - Bytes::Splat(static_cast<std::uint8_t>(table.row << 4));
        const Bytes index = AddSaturated(offset, Bytes::Splat(0x70));
        sequences.middles = sequences.middles | Lookup(table.middles, index);
        sequences.lasts = sequences.lasts | Lookup(table.lasts, index);
        sequences.lengths = sequences.lengths | Lookup(table.lengths, index);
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
inline std::uint8_t *PackSequences(const Sequences<16> &sequences, std::uint8_t *output) noexcept
{
    // The four lengths of each group of four as one index 0..255.
    const __m128i pairs = _mm_maddubs_epi16(sequences.lengths, _mm_set1_epi16(0x0401));
    const __m128i quads = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00100001));
    const __m128i narrow = _mm_packs_epi32(quads, quads);
    const auto indices = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(narrow, narrow)));
    // Group g's middle and last bytes, then the lead at byte 8.
    const __m128i lowPairs = _mm_unpacklo_epi32(sequences.middles, sequences.lasts);
    const __m128i highPairs = _mm_unpackhi_epi32(sequences.middles, sequences.lasts);
    const __m128i leads = _mm_set1_epi8(static_cast<char>(Utf8ThreeByteLead));
    output = PackGroup(_mm_unpacklo_epi64(lowPairs, leads), indices & 0xFF, output);
    output = PackGroup(_mm_unpackhi_epi64(lowPairs, leads), (indices >> 8) & 0xFF, output);
    output = PackGroup(_mm_unpacklo_epi64(highPairs, leads), (indices >> 16) & 0xFF, output);
    output = PackGroup(_mm_unpackhi_epi64(highPairs, leads), indices >> 24, output);
    return output;
}

// Whole 16-byte chunks to UTF-8, with the space rule when Collapse. A chunk
// of ASCII is stored as it is (packed when it drops a space).
template <bool Collapse>
std::size_t Utf8ChunksWith(const Utf8Rows<16> &forms, const std::uint8_t *in, std::size_t size, std::uint8_t *output,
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
            out = PackSequences(SequencesOf<16>(forms, bytes), out);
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
            Sequences<16> sequences = SequencesOf<16>(forms, bytes);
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

// The rows are worked out once a call: a kernel call takes a whole block.
template <bool Collapse>
std::size_t Utf8ChunksHere(const PairTables &tables, const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                           unsigned &lastWasSpace) noexcept
{
    return Utf8ChunksWith<Collapse>(Utf8Rows<16>(tables), in, size, output, lastWasSpace);
}

#if defined(__AVX2__)

// Groups g (bytes 0-15) and g + 4 (bytes 16-31) packed in one shuffle.
inline __m256i PackGroupPair(__m256i sideBySide, unsigned index, unsigned highIndex) noexcept
{
    const __m256i shuffle = _mm256_inserti128_si256(
        _mm256_castsi128_si256(
            _mm_load_si128(reinterpret_cast<const __m128i *>(GroupPackings.shuffles[index].data()))),
        _mm_load_si128(reinterpret_cast<const __m128i *>(GroupPackings.shuffles[highIndex].data())), 1);
    return _mm256_shuffle_epi8(sideBySide, shuffle);
}

inline void Store16(std::uint8_t *at, __m128i bytes) noexcept
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(at), bytes);
}

// PackSequences for thirty-two bytes: the shuffles work within each 16-byte
// lane, so each shuffle packs a group of each half; the high half's place
// comes from the low half's packed length.
inline std::uint8_t *PackSequences32(const Sequences<32> &sequences, std::uint8_t *output) noexcept
{
    const __m256i pairs = _mm256_maddubs_epi16(sequences.lengths, _mm256_set1_epi16(0x0401));
    const __m256i quads = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00100001));
    const __m256i narrow = _mm256_packs_epi32(quads, quads);
    const __m256i indexBytes = _mm256_packus_epi16(narrow, narrow);
    const auto low = static_cast<std::uint32_t>(_mm256_cvtsi256_si32(indexBytes));
    const auto high = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(indexBytes, 1)));
    const auto &lengths = GroupPackings.lengths;
    std::uint8_t *const at1 = output + lengths[low & 0xFF];
    std::uint8_t *const at2 = at1 + lengths[(low >> 8) & 0xFF];
    std::uint8_t *const at3 = at2 + lengths[(low >> 16) & 0xFF];
    std::uint8_t *const at4 = at3 + lengths[low >> 24];
    std::uint8_t *const at5 = at4 + lengths[high & 0xFF];
    std::uint8_t *const at6 = at5 + lengths[(high >> 8) & 0xFF];
    std::uint8_t *const at7 = at6 + lengths[(high >> 16) & 0xFF];
    const __m256i lowPairs = _mm256_unpacklo_epi32(sequences.middles, sequences.lasts);
    const __m256i highPairs = _mm256_unpackhi_epi32(sequences.middles, sequences.lasts);
    const __m256i leads = _mm256_set1_epi8(static_cast<char>(Utf8ThreeByteLead));
    const __m256i group0 = PackGroupPair(_mm256_unpacklo_epi64(lowPairs, leads), low & 0xFF, high & 0xFF);
    const __m256i group1 = PackGroupPair(_mm256_unpackhi_epi64(lowPairs, leads), (low >> 8) & 0xFF, (high >> 8) & 0xFF);
    const __m256i group2 = PackGroupPair(_mm256_unpacklo_epi64(highPairs, leads), (low >> 16) & 0xFF, (high >> 16) & 0xFF);
    const __m256i group3 = PackGroupPair(_mm256_unpackhi_epi64(highPairs, leads), low >> 24, high >> 24);
    // Stored in order, so that each store's spill past its group is
    // overwritten by the next group's.
    Store16(output, _mm256_castsi256_si128(group0));
    Store16(at1, _mm256_castsi256_si128(group1));
    Store16(at2, _mm256_castsi256_si128(group2));
    Store16(at3, _mm256_castsi256_si128(group3));
    Store16(at4, _mm256_extracti128_si256(group0, 1));
    Store16(at5, _mm256_extracti128_si256(group1, 1));
    Store16(at6, _mm256_extracti128_si256(group2, 1));
    Store16(at7, _mm256_extracti128_si256(group3, 1));
    return at7 + lengths[high >> 24];
}

// Utf8ChunksHere thirty-two bytes a turn where the chunk pair is not all
// ASCII; the rest (and ASCII) go through the sixteen-byte loop.
template <bool Collapse>
std::size_t Utf8Chunks32Here(const PairTables &tables, const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                             unsigned &lastWasSpaceAcrossCalls) noexcept
{
    const Utf8Rows<32> forms(tables);
    const Utf8Rows<16> forms16(tables);
    unsigned lastWasSpace = lastWasSpaceAcrossCalls;
    std::uint8_t *out = output;
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + i));
        if (_mm256_movemask_epi8(bytes) == 0) {
            out += Utf8ChunksWith<Collapse>(forms16, in + i, 32, out, lastWasSpace);
            continue;
        }
        Sequences<32> sequences = SequencesOf<32>(forms, bytes);
        if constexpr (Collapse) {
            const __m256i before = _mm256_set_m128i(
                _mm_cvtsi32_si128(in[i + 15] == 0x20 ? 0xFF : 0), _mm_cvtsi32_si128(lastWasSpace ? 0xFF : 0));
            const __m256i spaces = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(0x20));
            const __m256i dropped = _mm256_and_si256(spaces, _mm256_or_si256(_mm256_slli_si256(spaces, 1), before));
            sequences.lengths = _mm256_andnot_si256(dropped, sequences.lengths);
        }
        lastWasSpace = in[i + 31] == 0x20 ? 1 : 0;
        out = PackSequences32(sequences, out);
    }
    out += Utf8ChunksWith<Collapse>(forms16, in + i, size - i, out, lastWasSpace);
    lastWasSpaceAcrossCalls = lastWasSpace;
    return static_cast<std::size_t>(out - output);
}

#endif

} // namespace
} // namespace kirilon::x86_chunks
