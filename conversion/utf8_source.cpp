/*
 * Decodes UTF-8 that arrives in blocks and writes it in the output encoding, dropping repeated
 * spaces if asked. Convert alternates a vector run with a byte loop; the loop copies ASCII
 * directly and hands other characters to Character, which validates and decodes them, and then to
 * Write, which copies the bytes or looks up the target's byte. A character cut by the end of a
 * block waits in held_ for the next call, so blocks must come in source order, with `start` the
 * offset of their first byte. The const methods at the end relate source positions to output
 * positions without converting.
 */
#include "utf8_source.h"

#include "conversion/ascii_words.h"
#include "conversion/pair_tables.h"
#include "conversion/unconvertible_text.h"

#include <algorithm>
#include <cstring>

namespace kirilon {

namespace {

constexpr std::uint8_t Space = 0x20;
constexpr char32_t ByteOrderMark = 0xFEFF;

bool IsContinuation(std::uint8_t byte) noexcept
{
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts, 0 for a byte that starts none.
std::size_t SequenceLength(std::uint8_t lead) noexcept
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    // Continuation bytes end up here, as do C0 and C1, which could only start overlong forms, and
    // F5 to FF, which would lie past U+10FFFF.
    return 0;
}

// The second byte's range, which rules out overlong forms, surrogates and
// characters past U+10FFFF.
bool SecondFits(std::uint8_t lead, std::uint8_t second) noexcept
{
    // For example, E0 9F would be overlong, ED A0 would start the surrogate U+D800, and F4 90
    // would be U+110000.
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return IsContinuation(second);
    }
}

using ascii_words::HighBits;
using ascii_words::SpacesOf;

} // namespace

std::size_t Utf8Source::Write(char32_t character, const std::uint8_t *bytes, std::size_t length, std::int64_t offset,
                              std::uint8_t *out) const
{
    if (options_.encoding == OutputEncoding::Utf8) {
        std::memcpy(out, bytes, length);
        return length;
    }
    // The comparison keeps the index inside the place table; a character beyond it has no
    // single-byte place. The throw comes before anything is written to `out`.
    const int byte = character < PlacedCharacters ? (*places_)[character] : -1;
    if (byte < 0)
        throw UnconvertibleText::NoPlaceFor(character, offset, PageOf(options_.encoding));
    *out = static_cast<std::uint8_t>(byte);
    return 1;
}

// Returns the source bytes used, or 0 when `size` ends before the character does; `size` must be
// at least 1. A dropped character still returns its length, so the caller moves on while `out`
// stays.
std::size_t Utf8Source::Character(const std::uint8_t *at, std::size_t size, std::int64_t offset, std::uint8_t *&out,
                                  unsigned &lastWasSpace) const
{
    const std::uint8_t lead = at[0];
    const std::size_t length = SequenceLength(lead);
    if (length == 0)
        throw UnconvertibleText::InvalidUtf8(offset);
    // The bytes at hand are checked before a shortage is reported, so E2 28 fails at once instead
    // of being held for a third byte.
    for (std::size_t i = 1; i < std::min(length, size); ++i)
        if (i == 1 ? !SecondFits(lead, at[1]) : !IsContinuation(at[i]))
            throw UnconvertibleText::InvalidUtf8(offset);
    if (size < length)
        return 0;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. D0
    // 90 gives 0x10, then 0x10 << 6 | 0x10 = 0x410.
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        character = character << 6 | (at[i] & 0x3F);
    // Only the mark at the very start of the source is dropped; a later one goes through Write
    // like other characters.
    if (character == ByteOrderMark && offset == 0)
        return length;
    if (character == Space && options_.collapseSpaces && lastWasSpace != 0)
        return length;
    out += Write(character, at, length, offset, out);
    lastWasSpace = character == Space ? 1 : 0;
    return length;
}

std::size_t Utf8Source::Convert(std::span<const std::uint8_t> source, std::uint8_t *output, std::int64_t start,
                                unsigned &lastWasSpace)
{
    std::uint8_t *out = output;
    const std::uint8_t *const in = source.data();
    const std::size_t size = source.size();
    std::size_t i = 0;
    if (heldLength_ > 0) {
        // The cut character of the block before, finished with this one's first bytes.
        const std::size_t need = SequenceLength(held_[0]);
        // If the last block ended in E2, one byte is held and three are needed, so up to two are
        // taken here.
        const std::size_t taken = std::min(need - heldLength_, size);
        std::memcpy(held_.data() + heldLength_, in, taken);
        const std::int64_t offset = start - static_cast<std::int64_t>(heldLength_);
        // The character began in an earlier block, hence the offset before `start`. A very short
        // block may still not finish it; its bytes then join the held ones and nothing is written.
        if (Character(held_.data(), heldLength_ + taken, offset, out, lastWasSpace) == 0) {
            heldLength_ += taken;
            return 0;
        }
        heldLength_ = 0;
        i = taken;
    }
    // The vector run as far as it goes, then the byte loop for a stretch
    // (what the run stopped at, and a little after it), and again.
    constexpr std::size_t Stretch = 64;
    while (i < size) {
        std::size_t written = 0;
        // The run may take nothing, as the scalar one does; the byte loop then still moves `i` on
        // or leaves the function, so the outer loop ends.
        i += run_(*cyrillic_, in + i, size - i, out, written, lastWasSpace);
        out += written;
        const std::size_t stretchEnd = std::min(size, i + Stretch);
        while (i < stretchEnd) {
            // Eight bytes of ASCII at a time, whole where the space rule drops none.
            if (size - i >= 8) {
                std::uint64_t word;
                std::memcpy(&word, in + i, sizeof word);
                if ((word & HighBits) == 0) {
                    const std::uint64_t spaces = options_.collapseSpaces ? SpacesOf(word) : 0;
                    if (spaces == 0) {
                        std::memcpy(out, &word, sizeof word);
                        out += sizeof word;
                        i += sizeof word;
                        // Under the space rule only words without a space get here, so 0 is right;
                        // otherwise the word's last byte decides.
                        lastWasSpace = 0;
                        if (!options_.collapseSpaces)
                            lastWasSpace = in[i - 1] == Space ? 1 : 0;
                        continue;
                    }
                }
            }
            const std::uint8_t byte = in[i];
            if (byte < 0x80) {
                // A dropped space leaves lastWasSpace at 1, so a row of spaces shrinks to its
                // first, even across blocks.
                if (!(byte == Space && options_.collapseSpaces && lastWasSpace != 0))
                    *out++ = byte;
                lastWasSpace = byte == Space ? 1 : 0;
                ++i;
                continue;
            }
            const std::size_t length = Character(in + i, size - i, start + static_cast<std::int64_t>(i), out, lastWasSpace);
            if (length == 0) {
                // At most three bytes remain, since Character returns 0 only for a sequence longer
                // than what is left.
                heldLength_ = size - i;
                std::memcpy(held_.data(), in + i, heldLength_);
                return static_cast<std::size_t>(out - output);
            }
            i += length;
        }
    }
    return static_cast<std::size_t>(out - output);
}

// Counts a character's whole output at its lead and nothing at its other bytes: D0 90 is 2 + 0 for
// UTF-8 and 1 + 0 for a single-byte target.
std::size_t Utf8Source::WidthOf(std::uint8_t lead) const noexcept
{
    if (IsContinuation(lead))
        return 0;
    return options_.encoding == OutputEncoding::Utf8 ? std::max<std::size_t>(SequenceLength(lead), 1) : 1;
}

// `count` must not exceed the size of `source`. A character whose lead lies before `count` is
// counted whole, even if its last bytes lie after it.
std::size_t Utf8Source::OutputLengthOf(std::span<const std::uint8_t> source, bool lastWasSpace,
                                       std::size_t count) const noexcept
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (options_.collapseSpaces && source[i] == Space && lastWasSpace)
            continue;
        length += WidthOf(source[i]);
        if (!IsContinuation(source[i]))
            lastWasSpace = source[i] == Space;
    }
    return length;
}

// Finds the source byte that starts the character holding output byte `index`, or the source's
// size if the output is shorter. For "A", D0 90, "B" to UTF-8, the running length is 1, 3, 3, 4,
// so index 2 gives 1 and index 3 gives 3. Dropped spaces are passed over.
std::size_t Utf8Source::SourceBytesBefore(std::span<const std::uint8_t> source, bool lastWasSpace,
                                          std::size_t index) const noexcept
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (options_.collapseSpaces && source[i] == Space && lastWasSpace)
            continue;
        length += WidthOf(source[i]);
        if (length > index)
            return i;
        if (!IsContinuation(source[i]))
            lastWasSpace = source[i] == Space;
    }
    return source.size();
}

} // namespace kirilon
