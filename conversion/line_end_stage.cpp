#include "line_end_stage.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kirilon {

namespace {

constexpr std::uint8_t CarriageReturn = '\r';
constexpr std::uint8_t LineFeed = '\n';

// The rule takes the bytes 64 at a time: line ends are one in some dozens of
// bytes, so that a chunk holds about one, found with a few comparisons, and
// the bytes between them move as whole vectors. Where the processor has no
// vectors, the same masks come from a plain loop.
constexpr std::size_t ChunkBytes = 64;

// Bit i set where `bytes[i]` is `byte`, for the 64 bytes from `bytes`.
std::uint64_t MaskOf(const std::uint8_t *bytes, std::uint8_t byte) noexcept
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
    std::uint64_t mask = 0;
    for (std::size_t part = 0; part < ChunkBytes / 16; ++part) {
        const __m128i vector = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + 16 * part));
        const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(vector, wanted)));
        mask |= static_cast<std::uint64_t>(bits) << (16 * part);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < ChunkBytes; ++i)
        mask |= static_cast<std::uint64_t>(bytes[i] == byte) << i;
    return mask;
#endif
}

// The 64 bytes at `from` to `to`, loaded whole before any is stored. Of
// them, only those up to the next line end count; the rest are written over
// by the next copy. `to` stays at least Gap bytes before `from`, so the
// store never reaches a byte not yet read.
void CopyChunk(std::uint8_t *to, const std::uint8_t *from) noexcept
{
    std::memcpy(to, from, ChunkBytes);
}

// The bytes from `read` on to `write` up to the next `byte` (or `end`), which
// it returns; both move past what was copied. For the few bytes after the
// last whole chunk.
const std::uint8_t *CopyUntil(const std::uint8_t *&read, const std::uint8_t *end, std::uint8_t *&write,
                              std::uint8_t byte) noexcept
{
    const void *found = std::memchr(read, byte, static_cast<std::size_t>(end - read));
    const std::uint8_t *const stop = found != nullptr ? static_cast<const std::uint8_t *>(found) : end;
    const auto count = static_cast<std::size_t>(stop - read);
    std::memmove(write, read, count);
    read += count;
    write += count;
    return stop;
}

} // namespace

std::size_t LineEndStage::Apply(std::uint8_t *room, std::size_t offset, std::size_t length,
                                bool afterCarriageReturn) const noexcept
{
    switch (ends_) {
    case LineEnds::AsStored: return length;
    case LineEnds::Lf: return ToLf(room, offset, length, afterCarriageReturn);
    case LineEnds::Crlf: return ToCrlf(room, offset, length, afterCarriageReturn);
    }
    return length;
}

// Front to back, the writing stays Gap bytes or more behind the reading:
// each byte written stands for a byte read, except the CR held back before,
// which has a byte of its own in front of the gap.
std::size_t LineEndStage::ToLf(std::uint8_t *room, std::size_t offset, std::size_t length,
                               bool afterCarriageReturn) const noexcept
{
    if (length == 0)
        return 0;
    const std::uint8_t *read = room + offset;
    const std::uint8_t *const end = read + length;
    std::uint8_t *write = room;
    if (afterCarriageReturn && *read != LineFeed)
        *write++ = CarriageReturn;
    // A chunk's last CR needs the byte after the chunk to be there.
    while (static_cast<std::size_t>(end - read) > ChunkBytes) {
        std::uint64_t dropped = MaskOf(read, CarriageReturn) & MaskOf(read + 1, LineFeed);
        std::size_t from = 0;
        while (dropped != 0) {
            const auto at = static_cast<std::size_t>(__builtin_ctzll(dropped));
            CopyChunk(write, read + from);
            write += at - from;
            from = at + 1;
            dropped &= dropped - 1;
        }
        CopyChunk(write, read + from);
        write += ChunkBytes - from;
        read += ChunkBytes;
    }
    while (CopyUntil(read, end, write, CarriageReturn) != end) {
        // A CR that ends the block waits for the next one.
        if (read + 1 < end && read[1] != LineFeed)
            *write++ = CarriageReturn;
        ++read;
    }
    return static_cast<std::size_t>(write - room);
}

// Front to back as well: the converted bytes start a gap and as many bytes
// into the room as the source block had, one for each LF that may grow.
std::size_t LineEndStage::ToCrlf(std::uint8_t *room, std::size_t offset, std::size_t length,
                                 bool afterCarriageReturn) const noexcept
{
    const std::uint8_t *read = room + offset;
    const std::uint8_t *const end = read + length;
    std::uint8_t *write = room;
    // The byte before a chunk may have been written over by then: its CR is
    // kept from the chunk's mask.
    bool previousIsCarriageReturn = afterCarriageReturn;
    while (static_cast<std::size_t>(end - read) >= ChunkBytes) {
        const std::uint64_t carriageReturns = MaskOf(read, CarriageReturn);
        std::uint64_t grown = MaskOf(read, LineFeed) & ~((carriageReturns << 1) | (previousIsCarriageReturn ? 1 : 0));
        previousIsCarriageReturn = (carriageReturns >> (ChunkBytes - 1)) != 0;
        std::size_t from = 0;
        while (grown != 0) {
            const auto at = static_cast<std::size_t>(__builtin_ctzll(grown));
            CopyChunk(write, read + from);
            write += at - from;
            *write++ = CarriageReturn;
            from = at;   // the LF itself goes with the next copy
            grown &= grown - 1;
        }
        CopyChunk(write, read + from);
        write += ChunkBytes - from;
        read += ChunkBytes;
    }
    for (;;) {
        std::uint8_t *const copied = write;
        if (CopyUntil(read, end, write, LineFeed) == end)
            break;
        if (write != copied)
            previousIsCarriageReturn = write[-1] == CarriageReturn;
        if (!previousIsCarriageReturn)
            *write++ = CarriageReturn;
        *write++ = LineFeed;
        previousIsCarriageReturn = false;
        ++read;
    }
    return static_cast<std::size_t>(write - room);
}

int LineEndStage::WidthChange(std::span<const std::uint8_t> bytes, std::size_t index,
                              bool afterCarriageReturn) const noexcept
{
    const std::uint8_t byte = bytes[index];
    switch (ends_) {
    case LineEnds::AsStored: return 0;
    case LineEnds::Lf: {
        // A CR gives nothing itself: the byte after it writes it, unless an LF.
        const bool afterCr = index > 0 ? bytes[index - 1] == CarriageReturn : afterCarriageReturn;
        return (afterCr && byte != LineFeed ? 1 : 0) - (byte == CarriageReturn ? 1 : 0);
    }
    case LineEnds::Crlf: {
        const bool afterCr = index > 0 ? bytes[index - 1] == CarriageReturn : afterCarriageReturn;
        return byte == LineFeed && !afterCr ? 1 : 0;
    }
    }
    return 0;
}

std::span<const std::uint8_t> LineEndStage::EndOfText(bool afterCarriageReturn) const noexcept
{
    static constexpr std::uint8_t Held[] = {CarriageReturn};
    if (ends_ == LineEnds::Lf && afterCarriageReturn)
        return Held;
    return {};
}

} // namespace kirilon
