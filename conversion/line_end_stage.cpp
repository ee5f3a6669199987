#include "line_end_stage.h"

#include <cstring>

namespace kirilon {

namespace {

constexpr std::uint8_t CarriageReturn = '\r';
constexpr std::uint8_t LineFeed = '\n';

// The next `byte` from `from` on, or `end`: memchr is the C library's vector
// search, faster than a loop of our own on every processor it runs on.
const std::uint8_t *Find(const std::uint8_t *from, const std::uint8_t *end, std::uint8_t byte) noexcept
{
    const void *found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const std::uint8_t *>(found) : end;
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
    for (;;) {
        const std::uint8_t *const found = Find(read, end, CarriageReturn);
        const auto count = static_cast<std::size_t>(found - read);
        std::memmove(write, read, count);
        write += count;
        if (found == end)
            break;
        // A CR that ends the block waits for the next one.
        if (found + 1 < end && found[1] != LineFeed)
            *write++ = CarriageReturn;
        read = found + 1;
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
        const std::uint8_t *const found = Find(read, end, LineFeed);
        const auto count = static_cast<std::size_t>(found - read);
        if (count > 0)
            previousIsCarriageReturn = found[-1] == CarriageReturn;
        std::memmove(write, read, count);
        write += count;
        if (found == end)
            break;
        if (!previousIsCarriageReturn)
            *write++ = CarriageReturn;
        *write++ = LineFeed;
        previousIsCarriageReturn = false;
        read = found + 1;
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
