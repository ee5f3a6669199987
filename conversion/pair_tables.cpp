/*
 * Works out the lookup tables the converters read, one set per pair of source page and target,
 * plus one set per single-byte target for UTF-8 sources. Single-byte targets start from a place
 * table that gives a character its target byte or -1, and both kinds of set are filled from it
 * through TargetByteOf. A character without a place gets a placeholder byte and a lacking mark, so
 * the marks have to be consulted before the bytes are used. The results live in function statics
 * built on first use, which threads can share.
 */
#include "pair_tables.h"

#include <mutex>

namespace kirilon {

namespace {

constexpr std::size_t SourcePages = 6;   // the single-byte ones: every CodePage but UTF-8
constexpr std::size_t Targets = 3;

// A character that already has a place keeps it, so the order of the calls sets the priority, and
// within one table the lower byte wins.
void Place(PlaceTable &table, const HighHalf &characters)
{
    for (std::size_t index = 0; index < characters.size(); ++index) {
        const char32_t character = characters[index];
        if (character != 0 && character < PlacedCharacters && table[character] < 0)
            table[character] = static_cast<std::int16_t>(0x80 + index);
    }
}

PlaceTable PlacesOf(OutputEncoding target)
{
    PlaceTable table;
    table.fill(-1);
    for (char32_t character = 0; character < 0x80; ++character)
        table[character] = static_cast<std::int16_t>(character);
    if (target == OutputEncoding::Cp1251)
        Place(table, Cp1251Characters);
    // Code page 866 last: for 1251 output it gives what 1251 lacks.
    Place(table, Cp866Characters);
    return table;
}

} // namespace

const PlaceTable &PlacesIn(OutputEncoding target) noexcept
{
    static const PlaceTable cp866 = PlacesOf(OutputEncoding::Cp866);
    static const PlaceTable cp1251 = PlacesOf(OutputEncoding::Cp1251);
    // UTF-8 has no place table of its own and would get the 866 one, so TablesOf deals with UTF-8
    // output before it looks a character up.
    return target == OutputEncoding::Cp1251 ? cp1251 : cp866;
}

namespace {

// `source` must have a high-half table; PairTablesFor sees to that by replacing UTF-8.
PairTables TablesOf(CodePage source, OutputEncoding target)
{
    PairTables tables {};
    const HighHalf &characters = *CharactersOf(source);
    tables.lacksAny = false;
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const char32_t character = CharacterOf(characters, static_cast<std::uint8_t>(byte));
        tables.characters[byte] = character;
        // A character of 0 means undefined only in the upper half: byte 0x00 really is U+0000.
        const bool defined = byte < 0x80 || character != 0;
        int mapped = -1;
        // For UTF-8 output the 0 only says "not lacking", so `bytes` holds nothing usable for that
        // target.
        if (defined)
            mapped = target == OutputEncoding::Utf8 ? 0 : TargetByteOf(target, character);
        tables.lacking[byte] = mapped < 0;
        // ASCII has a place in each target, so only bytes from 0x80 up get here and the shift
        // cannot go negative. A lacking byte 0x98 is in row 9 - 8 = 1 and sets bit 1 (0x02) of
        // lackingRows[8].
        if (mapped < 0)
            tables.lackingRows[byte & 0x0F] |= static_cast<std::uint8_t>(1u << ((byte >> 4) - 8));
        tables.lacksAny = tables.lacksAny || tables.lacking[byte];
        tables.bytes[byte] = mapped < 0 ? PairTables::PlaceholderByte : static_cast<std::uint8_t>(mapped);
        tables.utf8[byte] = Utf8SequenceOf(defined ? character : U'\u00BF');
    }
    // This has to come before the packing and the splitting below, which both read these
    // sequences.
    if (target != OutputEncoding::Utf8)
        for (Utf8Sequence &sequence : tables.utf8)
            sequence = Utf8SequenceOf(U'\u00BF');
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const Utf8Sequence &sequence = tables.utf8[byte];
        // A space has length 1 and the flag, so its top byte is 0x11: PackedCountMask takes the 1
        // of the length from it, and a shift by PackedSpaceShift leaves the 1 of the flag.
        tables.packedUtf8[byte] = std::uint32_t(sequence.bytes[0]) | std::uint32_t(sequence.bytes[1]) << 8 |
                                  std::uint32_t(sequence.bytes[2]) << 16 | std::uint32_t(sequence.length) << 24 |
                                  std::uint32_t(byte == ' ' ? 1 : 0) << PairTables::PackedSpaceShift;
    }
    for (std::size_t low = 0; low < 128; ++low) {
        const Utf8Sequence &sequence = tables.utf8[0x80 + low];
        tables.upperLengths[low] = sequence.length;
        // A two-byte sequence has its lead here: D0 90 (U+0410) gives D0 and 90, while E2 80 94
        // (U+2014) gives 80 and 94, its lead left out.
        tables.upperMiddles[low] = sequence.length >= 2 ? sequence.bytes[sequence.length - 2] : 0;
        tables.upperLasts[low] = sequence.bytes[sequence.length - 1];
    }
    return tables;
}

// The target's column in the pair tables. Each target needs its own number below Targets, or two
// pairs would share a slot.
std::size_t TargetIndex(OutputEncoding target)
{
    switch (target) {
    case OutputEncoding::Cp1251: return 0;
    case OutputEncoding::Utf8: return 1;
    case OutputEncoding::Cp866: return 2;
    }
    return 0;
}

CyrillicTables CyrillicOf(OutputEncoding target)
{
    CyrillicTables tables {};
    for (std::size_t index = 0; index < tables.bytes.size(); ++index) {
        const int byte = TargetByteOf(target, static_cast<char32_t>(0x400 + index));
        tables.bytes[index] = byte < 0 ? PairTables::PlaceholderByte : static_cast<std::uint8_t>(byte);
        // 128 characters make eight rows, one bit each: U+0451 has index 0x51, so lacking it sets
        // bit 5 of lackingRows[1].
        if (byte < 0)
            tables.lackingRows[index & 0x0F] |= static_cast<std::uint8_t>(1u << (index >> 4));
    }
    for (std::size_t index = 0; index < tables.boxBytes.size(); ++index) {
        const int byte = TargetByteOf(target, static_cast<char32_t>(0x2500 + index));
        tables.boxBytes[index] = byte < 0 ? PairTables::PlaceholderByte : static_cast<std::uint8_t>(byte);
        // Sixteen rows need two bytes per low nibble. U+2588 has index 0x88, row 8, which becomes
        // bit 0 of boxLackingHighRows[8].
        auto &rows = index < 128 ? tables.boxLackingLowRows : tables.boxLackingHighRows;
        if (byte < 0)
            rows[index & 0x0F] |= static_cast<std::uint8_t>(1u << ((index >> 4) & 7));
    }
    return tables;
}

} // namespace

const CyrillicTables &CyrillicTablesFor(OutputEncoding target) noexcept
{
    static const CyrillicTables cp866 = CyrillicOf(OutputEncoding::Cp866);
    static const CyrillicTables cp1251 = CyrillicOf(OutputEncoding::Cp1251);
    return target == OutputEncoding::Cp866 ? cp866 : cp1251;
}

int TargetByteOf(OutputEncoding target, char32_t character) noexcept
{
    if (character >= PlacedCharacters)
        return -1;
    return PlacesIn(target)[character];
}

const PairTables &PairTablesFor(CodePage source, OutputEncoding target) noexcept
{
    static std::array<std::array<PairTables, Targets>, SourcePages> tables;
    static std::array<std::array<std::once_flag, Targets>, SourcePages> made;
    // The enumerator's value is the row, so the single-byte pages must number below SourcePages.
    const auto page = static_cast<std::size_t>(source == CodePage::Utf8 ? CodePage::Cp866 : source);
    const std::size_t index = TargetIndex(target);
    // Threads that ask for a new pair together wait here until one has filled the slot. Nothing
    // writes it afterwards, so the returned reference stays good.
    std::call_once(made[page][index], [&] { tables[page][index] = TablesOf(static_cast<CodePage>(page), target); });
    return tables[page][index];
}

} // namespace kirilon
