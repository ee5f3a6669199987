#include "verdict/code_page_judge.h"

#include "codepages/cp1251.h"
#include "codepages/cp866.h"
#include "codepages/koi8_r.h"
#include "verdict/russian_alphabet.h"
#include "text/utf8_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace kirilon {

namespace {

using namespace russian;

#include "verdict/russian_bigrams.inc"

// Costs, like the model's, in sixteenths of a bit.
constexpr std::uint32_t StepsPerBit = 16;
// A box-drawing character where a reading has one: common in DOS reports,
// but dearer than a letter, so that it never stands in for text cheaply.
constexpr std::uint32_t BoxCost = 8 * StepsPerBit;
// A character that Russian text hardly ever holds in that code page
// (Serbian or Ukrainian letters, mathematical signs).
constexpr std::uint32_t RareCost = 14 * StepsPerBit;
// How much cheaper another reading must be before the verdict goes against
// code page 866.
constexpr std::uint32_t MarginAgainst866 = 16 * StepsPerBit;
// Russian text costs about 4 to 5 bits a character under the model in its
// own code page, and hardly ever more than 6; text that costs more than this
// in every reading is no Russian in any of them (random letters, another
// language, codes), and the verdict does not go against 866 for it.
constexpr std::uint32_t MostCostPerHighByte = 8 * StepsPerBit;
// A lead this large is never lost again in text of one code page: the
// verdict stops reading there.
constexpr std::uint32_t SettledLead = 40 * MarginAgainst866;
// Fewer characters at or above 0x80 than this, box drawing left out, are too
// few to tell the code pages apart.
constexpr std::size_t MinimumHighBytes = 6;

// What one byte is in one reading: a letter with its case (letter * 2, plus
// 1 for a capital), a gap, typography, a box-drawing character or a rare one.
// The same numbers less the last two are the states a reading can be in: the
// letter it ended with, a gap or typography.
constexpr std::uint8_t GapClass = 2 * LetterCount;
constexpr std::uint8_t TypographyClass = GapClass + 1;
constexpr std::uint8_t BoxClass = GapClass + 2;
constexpr std::uint8_t RareClass = GapClass + 3;
constexpr std::size_t ClassCount = RareClass + 1;
constexpr std::size_t StateCount = TypographyClass + 1;

using ByteClasses = std::array<std::uint8_t, 256>;

// The bytes that draw boxes in the DOS code page (0xB0 to 0xDF). Our own
// converted files keep them, so each counts as box drawing in every reading
// that has no letter there.
constexpr auto DrawsBoxesIn866 = [] {
    std::array<bool, 256> draws {};
    for (unsigned byte = 0x80; byte < 0x100; ++byte)
        draws[byte] = IsBoxDrawing(CharacterOf(Cp866Characters, static_cast<std::uint8_t>(byte)));
    return draws;
}();

constexpr ByteClasses ClassesOf(const HighHalf &characters)
{
    ByteClasses classes {};
    for (unsigned byte = 0; byte < 0x80; ++byte)
        classes[byte] = GapClass;
    for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        const char32_t character = characters[byte - 0x80];
        const int letter = LetterIndex(character);
        if (letter >= 0)
            classes[byte] = static_cast<std::uint8_t>(2 * letter + (IsCapital(character) ? 1 : 0));
        else if (DrawsBoxesIn866[byte])
            classes[byte] = BoxClass;
        else if (IsTypography(character))
            classes[byte] = TypographyClass;
        else
            classes[byte] = RareClass;
    }
    return classes;
}

enum ReadingIndex { Reading866, Reading1251, ReadingKoi8R, ReadingCount };

constexpr std::array<ByteClasses, ReadingCount> Classes = {
    ClassesOf(Cp866Characters),
    ClassesOf(Cp1251Characters),
    ClassesOf(Koi8RCharacters),
};

// The model folded into one step per byte: from each state, what a byte of
// each class costs and which state it leads to. A box-drawing or rare
// character ends a word as a gap does, and costs its own price besides. The
// states are kept as offsets into the flat table, so that a step is one load.
struct Step {
    std::uint16_t cost;
    std::uint16_t next;   // the next state's offset: state * ClassCount
};

constexpr Step StepOf(std::size_t state, std::size_t byteClass)
{
    const int before = state < GapClass ? static_cast<int>(state / 2) : state == GapClass ? Gap : Typography;
    const int caseBefore = state < GapClass ? (state % 2 ? AfterCapital : AfterSmall) : AfterGap;
    const int endOfWord = before == Gap ? 0 : PairCosts[before][Gap];
    const auto step = [](int cost, std::size_t next) {
        return Step {static_cast<std::uint16_t>(cost), static_cast<std::uint16_t>(next * ClassCount)};
    };
    if (byteClass < GapClass)
        return step(PairCosts[before][byteClass / 2] + CaseCosts[caseBefore][byteClass % 2], byteClass);
    switch (byteClass) {
    case GapClass: return step(endOfWord, GapClass);
    case TypographyClass: return step(PairCosts[before][Typography], TypographyClass);
    case BoxClass: return step(endOfWord + static_cast<int>(BoxCost), GapClass);
    default: return step(endOfWord + static_cast<int>(RareCost), GapClass);
    }
}

constexpr auto Steps = [] {
    std::array<Step, StateCount * ClassCount> steps {};
    for (std::size_t state = 0; state < StateCount; ++state)
        for (std::size_t byteClass = 0; byteClass < ClassCount; ++byteClass)
            steps[state * ClassCount + byteClass] = StepOf(state, byteClass);
    return steps;
}();

constexpr std::uint16_t GapState = GapClass * ClassCount;

using Reading = CodePageJudge::Reading;

void Take(Reading &reading, std::uint8_t byteClass) noexcept
{
    const Step step = Steps[reading.state + byteClass];
    reading.cost += step.cost;
    reading.state = step.next;
}

bool IsAsciiWord(const std::uint8_t *bytes) noexcept
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return (word & 0x8080808080808080u) == 0;
}

// The tables a verdict walks, asked for from memory all at once: a command
// judges each file after converting the one before, which has pushed them out
// of the processor's caches, and the readings' steps, each waiting on the one
// before, would otherwise wait for them a line at a time.
void FetchTables() noexcept
{
    constexpr std::size_t Line = 64;
    const auto *steps = reinterpret_cast<const char *>(Steps.data());
    for (std::size_t at = 0; at < sizeof Steps; at += Line)
        __builtin_prefetch(steps + at);
    const auto *classes = reinterpret_cast<const char *>(Classes.data());
    for (std::size_t at = 0; at < sizeof Classes; at += Line)
        __builtin_prefetch(classes + at);
}

} // namespace

CodePageJudge::CodePageJudge() noexcept
{
    FetchTables();
    for (Reading *reading : {&readings_.dos, &readings_.windows, &readings_.koi8})
        reading->state = GapState;
}

void CodePageJudge::Take(std::span<const std::uint8_t> bytes) noexcept
{
    const std::uint8_t *data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t index = 0;
    while (index < size) {
        // Plain ASCII, the bulk of a report, eight bytes at a time: a gap.
        if (size - index >= 8 && IsAsciiWord(data + index)) {
            TakeAscii();
            index += 8;
            continue;
        }
        const std::uint8_t byte = data[index++];
        if (byte < 0x80)
            TakeAscii();
        else
            TakeHigh(byte);
    }
}

bool CodePageJudge::TakeUntilSettled(std::span<const std::uint8_t> bytes) noexcept
{
    constexpr std::size_t Piece = 1024;
    for (std::size_t at = 0; at < bytes.size(); at += Piece) {
        Take(bytes.subspan(at, std::min(Piece, bytes.size() - at)));
        if (IsSettled())
            return true;
    }
    return false;
}

void CodePageJudge::TakeAscii() noexcept
{
    EndSpan();
    utf8_.TakeAscii();
    TakeGapEverywhere();
}

void CodePageJudge::TakeHigh(std::uint8_t byte) noexcept
{
    utf8_.TakeHigh(byte);
    if (DrawsBoxesIn866[byte])
        TakeInSpan(byte);
    else
        EndSpan();
    ++highBytes_;
    // The rest of a span known to be box drawing counts for no reading: its
    // end puts them back to where the span began.
    if (spanIsBox_ && spanLength_ != 0)
        return;
    kirilon::Take(readings_.dos, Classes[Reading866][byte]);
    kirilon::Take(readings_.windows, Classes[Reading1251][byte]);
    kirilon::Take(readings_.koi8, Classes[ReadingKoi8R][byte]);
}

void CodePageJudge::TakeGapEverywhere() noexcept
{
    // A gap after a gap costs nothing and changes no state.
    if (readings_.dos.state == GapState && readings_.windows.state == GapState && readings_.koi8.state == GapState)
        return;
    kirilon::Take(readings_.dos, GapClass);
    kirilon::Take(readings_.windows, GapClass);
    kirilon::Take(readings_.koi8, GapClass);
}

CodePageVerdict CodePageJudge::Verdict() noexcept
{
    EndSpan();
    if (utf8_.HoldsMultiByteText())
        return CodePageVerdict::Utf8;
    if (highBytes_ < MinimumHighBytes)
        return boxBytes_ > 0 ? CodePageVerdict::Cp866 : CodePageVerdict::NoCyrillic;
    const Reading &dos = readings_.dos;
    const Reading &windows = readings_.windows;
    const Reading &koi8 = readings_.koi8;
    const bool windowsBest = windows.cost <= koi8.cost;
    const std::uint32_t bestOther = windowsBest ? windows.cost : koi8.cost;
    const bool looksLikeText = bestOther <= MostCostPerHighByte * highBytes_;
    if (looksLikeText && bestOther + MarginAgainst866 < dos.cost)
        return windowsBest ? CodePageVerdict::Cp1251 : CodePageVerdict::Koi8R;
    return CodePageVerdict::Cp866;
}

bool CodePageJudge::IsSettled() const noexcept
{
    if (utf8_.IsSettled())
        return true;
    if (!utf8_.IsRuledOut() || highBytes_ < MinimumHighBytes || spanLength_ != 0)
        return false;
    std::uint32_t lowest = UINT32_MAX;
    std::uint32_t second = UINT32_MAX;
    for (const Reading *reading : {&readings_.dos, &readings_.windows, &readings_.koi8}) {
        const std::uint32_t cost = reading->cost;
        if (cost < lowest) {
            second = lowest;
            lowest = cost;
        } else if (cost < second) {
            second = cost;
        }
    }
    return second - lowest >= SettledLead;
}

void CodePageJudge::TakeInSpan(std::uint8_t byte) noexcept
{
    if (spanLength_ == 0) {
        beforeSpan_ = readings_;
        spanIsBox_ = false;
        runLength_ = 0;
    }
    runLength_ = byte == runByte_ ? runLength_ + 1 : 1;
    runByte_ = byte;
    spanIsBox_ = spanIsBox_ || runLength_ >= 3;
    ++spanLength_;
}

void CodePageJudge::EndSpan() noexcept
{
    if (spanLength_ == 0)
        return;
    if (spanIsBox_) {
        readings_ = beforeSpan_;
        TakeGapEverywhere();
        highBytes_ -= spanLength_;
        boxBytes_ += spanLength_;
    }
    spanLength_ = 0;
    runByte_ = 0;
}

} // namespace kirilon
