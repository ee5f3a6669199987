#include "line_end_stage.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kirilon {

namespace {

constexpr std::uint8_t CarriageReturn = '\r';
constexpr std::uint8_t LineFeed = '\n';

// Copies the bytes from `read` on to `write` up to the next `byte` (or
// `end`), which it returns; both move past what was copied. `write` never
// stands after `read`, so the copy is a move towards the front.
//
// Line ends are one in some dozens of bytes: sixteen bytes at a time, with a
// single comparison each, pass the bytes between them at the speed of a
// copy, where a call of memchr and of memmove for every line would cost more
// than the kernels. A vector stored whole ends at most where the bytes it
// was loaded from end, so it overwrites nothing not yet read.
const std::uint8_t *CopyUntil(const std::uint8_t *&read, const std::uint8_t *end, std::uint8_t *&write,
                              std::uint8_t byte) noexcept
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
    while (end - read >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(read));
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        if (found == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(write), bytes);
            read += 16;
            write += 16;
            continue;
        }
        const auto before = static_cast<std::size_t>(__builtin_ctz(found));
        std::memmove(write, read, before);
        read += before;
        write += before;
        return read;
    }
#endif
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
    case LineEnds::Lf: return ToLf(room, length, afterCarriageReturn);
    case LineEnds::Crlf: return ToCrlf(room, offset, length, afterCarriageReturn);
    }
    return length;
}

// Front to back, the writing never passes the reading: each byte written
// stands for a byte read, except the CR held back before, whose room is the
// byte in front of the converted ones.
std::size_t LineEndStage::ToLf(std::uint8_t *room, std::size_t length, bool afterCarriageReturn) const noexcept
{
    if (length == 0)
        return 0;
    const std::uint8_t *read = room + 1;
    const std::uint8_t *const end = read + length;
    std::uint8_t *write = room;
    if (afterCarriageReturn && *read != LineFeed)
        *write++ = CarriageReturn;
    while (CopyUntil(read, end, write, CarriageReturn) != end) {
        // A CR that ends the block waits for the next one.
        if (read + 1 < end && read[1] != LineFeed)
            *write++ = CarriageReturn;
        ++read;
    }
    return static_cast<std::size_t>(write - room);
}

// Front to back as well: the converted bytes start as many bytes into the
// room as the source block had, at least one for each LF that grows.
std::size_t LineEndStage::ToCrlf(std::uint8_t *room, std::size_t offset, std::size_t length,
                                 bool afterCarriageReturn) const noexcept
{
    const std::uint8_t *read = room + offset;
    const std::uint8_t *const end = read + length;
    std::uint8_t *write = room;
    bool previousIsCarriageReturn = afterCarriageReturn;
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
