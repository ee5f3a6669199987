// Built with AVX-512 (BW, VBMI, VBMI2), BMI2 and popcnt; the kernel table
// calls it only where the processor has them.
#include "chunks.h"

#include "utf8_places.h"

#include "conversion/pair_tables.h"
#include "conversion/output_encoding.h"

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace kirilon::x86_chunks {
namespace {

// Each source byte is spread into its three places (see utf8_places.h), and
// a byte compress (VBMI2) keeps the places its sequence uses. The middle and
// last bytes of the upper half come from 128-entry tables, one two-register
// permute each; ASCII is its own last byte. Twenty-one source bytes fill 63
// of a register's 64 places, so a chunk is 63 bytes, three groups of 21.

// The middle byte alone tells a sequence of three: below 0xC0, as the lead
// of a sequence of two is not (UTF-8 itself sees to it).

constexpr int GroupBytes = 21;
constexpr int ChunkGroups = 3;
constexpr std::size_t ChunkBytes = GroupBytes * ChunkGroups; // 63: a load of 64 ignores its last byte
constexpr std::uint64_t GroupMask = (std::uint64_t{1} << GroupBytes) - 1;
constexpr std::uint64_t ChunkMask = (std::uint64_t{1} << ChunkBytes) - 1;

// For each group, the permute that puts its byte j's middle at place
// 3j + 1 and its last at 3j + 2 (indices 64 and up take the second
// register, the lasts); place 3j gets the lead afterwards.
struct Spreads {
    alignas(64) std::array<std::array<std::uint8_t, 64>, ChunkGroups> groups;
};

constexpr Spreads Spread = [] {
    Spreads spreads{};
    for (std::size_t group = 0; group < ChunkGroups; ++group) {
        for (std::size_t j = 0; j < GroupBytes; ++j) {
            const auto byte = static_cast<std::uint8_t>(GroupBytes * group + j);
            spreads.groups[group][3 * j] = byte;
            spreads.groups[group][3 * j + 1] = byte;
            spreads.groups[group][3 * j + 2] = static_cast<std::uint8_t>(64 + byte);
        }
    }
    return spreads;
}();

// The places of each kind among 63, as bit masks for pdep.
constexpr std::uint64_t LeadPlaces = 0x1249249249249249u;
constexpr std::uint64_t MiddlePlaces = LeadPlaces << 1;
constexpr std::uint64_t LastPlaces = LeadPlaces << 2;
static_assert(std::popcount(LeadPlaces) == GroupBytes && (LastPlaces >> 62) == 1);

inline __m512i Load64(const std::uint8_t *bytes) noexcept { return _mm512_loadu_si512(bytes); }

// Stores `count` bytes of `bytes` at `out`; a whole chunk stores all 64,
// the spill overwritten by what comes next or within the output's slack,
// the last chunk of a call just the bytes that count.
template <bool Last>
inline std::uint8_t *Store(__m512i bytes, std::size_t count, std::uint8_t *out) noexcept
{
    if constexpr (Last)
        _mm512_mask_storeu_epi8(out, _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(count)), bytes);
    else
        _mm512_storeu_si512(out, bytes);
    return out + count;
}

// One chunk: the `valid` bytes of `bytes` (those below ChunkBytes, or
// fewer in the last chunk of a call, whose bytes past them are zero);
// `lastWasSpace` is 0 or 1 before and after.
template <bool Collapse, bool Last>
inline std::uint8_t *Chunk(const PairTables &tables, __m512i bytes, std::uint64_t valid, std::uint64_t &lastWasSpace,
                           std::uint8_t *out) noexcept
{
    std::uint64_t kept = valid;
    if constexpr (Collapse) {
        const std::uint64_t spaces = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(' ')) & valid;
        kept &= ~(spaces & (spaces << 1 | lastWasSpace));
        lastWasSpace = spaces >> (63 - std::countl_zero(valid)) & 1;
    }
    const std::uint64_t highs = _mm512_movepi8_mask(bytes) & valid;
    if (highs == 0) {
        if (!Collapse || kept == valid)
            return Store<Last>(bytes, static_cast<std::size_t>(std::popcount(valid)), out);
        return Store<Last>(_mm512_maskz_compress_epi8(kept, bytes), static_cast<std::size_t>(std::popcount(kept)), out);
    }
    const __m512i middles =
        _mm512_permutex2var_epi8(Load64(tables.upperMiddles.data()), bytes, Load64(tables.upperMiddles.data() + 64));
    const __m512i upperLasts =
        _mm512_permutex2var_epi8(Load64(tables.upperLasts.data()), bytes, Load64(tables.upperLasts.data() + 64));
    const __m512i lasts = _mm512_mask_mov_epi8(bytes, highs, upperLasts);
    const std::uint64_t threes = _mm512_mask_cmplt_epu8_mask(highs, middles, _mm512_set1_epi8(static_cast<char>(0xC0)));
    const __m512i leads = _mm512_set1_epi8(static_cast<char>(Utf8ThreeByteLead));
    for (int group = 0; group < ChunkGroups; ++group) {
        const int shift = GroupBytes * group;
        if (Last && (valid >> shift) == 0)
            break;
        const __m512i spread = _mm512_permutex2var_epi8(middles, Load64(Spread.groups[group].data()), lasts);
        const __m512i places = _mm512_mask_mov_epi8(spread, LeadPlaces, leads);
        const std::uint64_t used = _pdep_u64((threes >> shift) & GroupMask, LeadPlaces) |
                                   _pdep_u64((highs >> shift) & GroupMask, MiddlePlaces) |
                                   _pdep_u64((kept >> shift) & GroupMask, LastPlaces);
        out = Store<Last>(_mm512_maskz_compress_epi8(used, places), static_cast<std::size_t>(std::popcount(used)), out);
    }
    return out;
}

// Chunks of 63 bytes while 64 can be loaded, then the rest through a masked
// load (which reads nothing past it) and masked stores. Each whole chunk's
// stores reach at most 16 bytes past three output bytes for each source
// byte up to its end.
template <bool Collapse>
std::size_t Utf8Chunks63Here(const PairTables &tables, const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                             unsigned &lastWasSpaceAcrossCalls) noexcept
{
    std::uint64_t lastWasSpace = lastWasSpaceAcrossCalls;
    std::uint8_t *out = output;
    std::size_t i = 0;
    for (; i + 64 <= size; i += ChunkBytes)
        out = Chunk<Collapse, false>(tables, _mm512_loadu_si512(in + i), ChunkMask, lastWasSpace, out);
    if (i < size) {
        const std::uint64_t valid = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(size - i));
        out = Chunk<Collapse, true>(tables, _mm512_maskz_loadu_epi8(valid, in + i), valid, lastWasSpace, out);
    }
    if constexpr (!Collapse) {
        if (size > 0)
            lastWasSpace = in[size - 1] == ' ' ? 1 : 0;
    }
    lastWasSpaceAcrossCalls = static_cast<unsigned>(lastWasSpace);
    return static_cast<std::size_t>(out - output);
}

// Single-byte output with the space rule, 64 bytes a turn: the upper half
// of the pair's byte table as one two-register byte permute (the lower half,
// ASCII, maps to itself), the spaces dropped by a byte compress.

// The `valid` bytes of `bytes` (all 64, or fewer in the last chunk of a
// call); a dropped byte is a space after a space, so the last written byte
// is a space exactly when the last valid byte is.
template <bool Last>
inline std::uint8_t *CollapseChunk(const std::uint8_t *upperBytes, __m512i bytes, std::uint64_t valid, std::uint64_t &lastWasSpace,
                                   std::uint8_t *out) noexcept
{
    const __m512i upper =
        _mm512_permutex2var_epi8(Load64(upperBytes), bytes, Load64(upperBytes + 64));
    const __m512i converted = _mm512_mask_mov_epi8(bytes, _mm512_movepi8_mask(bytes), upper);
    const std::uint64_t spaces = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(' ')) & valid;
    const std::uint64_t kept = valid & ~(spaces & (spaces << 1 | lastWasSpace));
    lastWasSpace = spaces >> (63 - std::countl_zero(valid)) & 1;
    return Store<Last>(_mm512_maskz_compress_epi8(kept, converted), static_cast<std::size_t>(std::popcount(kept)), out);
}

// Whole chunks while 64 bytes can be loaded: each one's store of 64 bytes
// ends at most where its source bytes end, since the output is never longer
// than the source; then the rest through a masked load and store.
std::size_t CollapseChunks64Here(const PairTables &tables, const std::uint8_t *in, std::size_t size,
                                 std::uint8_t *output, unsigned &lastWasSpaceAcrossCalls) noexcept
{
    const std::uint8_t *const upperBytes = tables.bytes.data() + 0x80;
    std::uint64_t lastWasSpace = lastWasSpaceAcrossCalls;
    std::uint8_t *out = output;
    std::size_t i = 0;
    for (; i + 64 <= size; i += 64)
        out = CollapseChunk<false>(upperBytes, _mm512_loadu_si512(in + i), ~std::uint64_t{0}, lastWasSpace, out);
    if (i < size) {
        const std::uint64_t valid = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(size - i));
        out = CollapseChunk<true>(upperBytes, _mm512_maskz_loadu_epi8(valid, in + i), valid, lastWasSpace, out);
    }
    lastWasSpaceAcrossCalls = static_cast<unsigned>(lastWasSpace);
    return static_cast<std::size_t>(out - output);
}

// Single-byte output, every byte kept: the same permute, 64 bytes a turn,
// then the rest through a masked load and store.
std::size_t Bytes64Here(const PairTables &tables, const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                        unsigned &lastWasSpace) noexcept
{
    const std::uint8_t *const upperBytes = tables.bytes.data() + 0x80;
    const __m512i low = Load64(upperBytes);
    const __m512i high = Load64(upperBytes + 64);
    const auto convert = [&](__m512i bytes) {
        return _mm512_mask_mov_epi8(bytes, _mm512_movepi8_mask(bytes), _mm512_permutex2var_epi8(low, bytes, high));
    };
    std::size_t i = 0;
    for (; i + 64 <= size; i += 64)
        _mm512_storeu_si512(out + i, convert(_mm512_loadu_si512(in + i)));
    if (i < size) {
        const __mmask64 valid = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(size - i));
        _mm512_mask_storeu_epi8(out + i, valid, convert(_mm512_maskz_loadu_epi8(valid, in + i)));
    }
    if (size > 0)
        lastWasSpace = in[size - 1] == ' ' ? 1 : 0;
    return size;
}

} // namespace

constinit const Kernels Avx512Vbmi2Kernels {
    .bytes = Bytes64Here, .bytesCollapsing = CollapseChunks64Here,
    .utf8 = Utf8Chunks63Here<false>, .utf8Collapsing = Utf8Chunks63Here<true>, .firstLacking = Avx2FirstLacking,
    // AVX2's decoder: a Russian text's run is one byte permute's worth of work either way.
    .utf8ToBytes = Avx2Utf8ToBytes, .utf8ToBytesCollapsing = Avx2Utf8ToBytesCollapsing,
    .utf8ToUtf8 = Avx2Utf8ToUtf8, .utf8ToUtf8Collapsing = Avx2Utf8ToUtf8Collapsing,
};

} // namespace kirilon::x86_chunks
