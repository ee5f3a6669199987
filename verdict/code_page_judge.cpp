#include "verdict/code_page_judge.h"

#include "codepages/cp1251.h"
#include "codepages/cp866.h"
#include "codepages/ibm855.h"
#include "codepages/iso_8859_5.h"
#include "codepages/koi8_r.h"
#include "codepages/mac_cyrillic.h"
#include "verdict/russian_alphabet.h"
#include "verdict/wide_text.h"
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
// Russian text costs about 4 to 5 bits a letter under the model in its own
// code page, and hardly ever more than 6; text that costs more than this a
// letter in every reading is no Russian in any of them (another language,
// random letters, codes): not Cyrillic text. A box-drawing character is
// allowed what it costs, typography and rare characters nothing: text whose
// bytes above 0x7F read as punctuation in some code page is no Russian there.
constexpr std::uint32_t MostCostPerLetter = 15 * StepsPerBit / 2;
// What a text may cost beyond its allowance and still read as Russian, so
// that a report with a dozen letters is not judged on one odd word.
constexpr std::uint32_t AllowanceBesides = 4 * StepsPerBit;
// How much cheaper than 1251's or KOI8-R's the reading of a rarer Cyrillic
// code page must be to win: MacCyrillic differs from 1251 in its capitals
// and я only, and a text's few capitals must not make it MacCyrillic.
constexpr std::uint32_t RarerCodePageHandicap = 8 * StepsPerBit;
// Control bytes no text holds, allowed in a text: one in this many bytes,
// and one besides.
constexpr std::size_t BytesPerForeignControl = 128;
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
// A Cyrillic letter Russian has not (Є є Ї ї Ў ў in the DOS code page): rare
// to the model, a letter to the allowance.
constexpr std::uint8_t OtherLetterClass = GapClass + 4;
constexpr std::size_t ClassCount = OtherLetterClass + 1;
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

// `boxesOf866`: whether the bytes that draw boxes in 866 are box drawing
// where this code page has no letter, as in our own converted files; a code
// page we never write takes its own characters.
constexpr bool IsCyrillicLetter(char32_t character)
{
    return character >= 0x0400 && character <= 0x045F;
}

constexpr ByteClasses ClassesOf(const HighHalf &characters, bool boxesOf866 = true, bool otherLetters = false)
{
    ByteClasses classes {};
    for (unsigned byte = 0; byte < 0x80; ++byte)
        classes[byte] = GapClass;
    for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        const char32_t character = characters[byte - 0x80];
        const int letter = LetterIndex(character);
        if (letter >= 0)
            classes[byte] = static_cast<std::uint8_t>(2 * letter + (IsCapital(character) ? 1 : 0));
        else if (boxesOf866 ? DrawsBoxesIn866[byte] : IsBoxDrawing(character))
            classes[byte] = BoxClass;
        else if (IsTypography(character))
            classes[byte] = TypographyClass;
        else if (otherLetters && IsCyrillicLetter(character))
            classes[byte] = OtherLetterClass;
        else
            classes[byte] = RareClass;
    }
    return classes;
}

constexpr std::size_t ReadingCount = CodePageJudge::ReadingCount;

constexpr std::array<ByteClasses, ReadingCount> Classes = {
    ClassesOf(Cp866Characters, true, true), ClassesOf(Cp1251Characters), ClassesOf(Koi8RCharacters),
    ClassesOf(Iso8859_5Characters, false), ClassesOf(MacCyrillicCharacters, false), ClassesOf(Ibm855Characters, false),
};

// The verdict of each reading; where two cost the same, the one first here
// wins.
constexpr std::array<CodePageVerdict, ReadingCount> ReadingVerdicts = {
    CodePageVerdict::Cp866,     CodePageVerdict::Cp1251,      CodePageVerdict::Koi8R,
    CodePageVerdict::Iso8859_5, CodePageVerdict::MacCyrillic, CodePageVerdict::Ibm855,
};

constexpr std::array<std::uint32_t, ReadingCount> Handicaps = {
    0, 0, 0, RarerCodePageHandicap, RarerCodePageHandicap, RarerCodePageHandicap,
};

// The classes of a byte in every reading, one in each byte of a word, so
// that a byte's are one load.
constexpr auto PackedClasses = [] {
    std::array<std::uint64_t, 256> packed {};
    for (unsigned byte = 0; byte < 256; ++byte)
        for (std::size_t index = 0; index < ReadingCount; ++index)
            packed[byte] |= std::uint64_t {Classes[index][byte]} << (8 * index);
    return packed;
}();

// What a byte of each class adds to a reading's allowance: a letter's for a
// letter, what it costs for box drawing, nothing for the rest.
constexpr auto Allowances = [] {
    std::array<std::uint8_t, ClassCount> allowances {};
    for (std::size_t byteClass = 0; byteClass < ClassCount; ++byteClass) {
        const bool letter = byteClass < GapClass || byteClass == OtherLetterClass;
        allowances[byteClass] = static_cast<std::uint8_t>(letter ? MostCostPerLetter : byteClass == BoxClass ? BoxCost : 0);
    }
    return allowances;
}();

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
    default: return step(endOfWord + static_cast<int>(RareCost), GapClass);   // rare, other letters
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

bool ReadsAsRussian(const Reading &reading) noexcept
{
    return reading.cost <= reading.allowance + AllowanceBesides;
}

void Take(Reading &reading, std::uint8_t byteClass) noexcept
{
    const Step step = Steps[reading.state + byteClass];
    reading.cost += step.cost;
    reading.state = step.next;
}

void TakeHighByte(Reading &reading, std::uint8_t byteClass) noexcept
{
    Take(reading, byteClass);
    reading.allowance += Allowances[byteClass];
}

constexpr std::uint64_t EveryByte(std::uint8_t byte) noexcept
{
    return 0x0101010101010101u * byte;
}

std::uint64_t WordAt(const std::uint8_t *bytes) noexcept
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

bool IsLatinLetter(std::uint8_t byte) noexcept
{
    return static_cast<std::uint8_t>((byte | 0x20) - 'a') < 26;
}

bool IsAsciiWord(std::uint64_t word) noexcept
{
    return (word & EveryByte(0x80)) == 0;
}

// Whether an ASCII word holds a control byte or DEL.
bool HoldsControls(std::uint64_t word) noexcept
{
    return (((word - EveryByte(0x20)) | (word + EveryByte(0x01))) & EveryByte(0x80)) != 0;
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
    const auto *classes = reinterpret_cast<const char *>(PackedClasses.data());
    for (std::size_t at = 0; at < sizeof PackedClasses; at += Line)
        __builtin_prefetch(classes + at);
}

} // namespace

CodePageJudge::CodePageJudge() noexcept
{
    FetchTables();
    for (Reading &reading : readings_)
        reading.state = GapState;
}

void CodePageJudge::Take(std::span<const std::uint8_t> bytes) noexcept
{
    TakeHead(bytes);
    const std::uint8_t *data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t index = 0;
    while (index < size) {
        // Plain ASCII, the bulk of a report, eight bytes at a time: a gap.
        if (size - index >= 8) {
            const std::uint64_t word = WordAt(data + index);
            if (IsAsciiWord(word)) {
                TakeAsciiWord(word);
                index += 8;
                taken_ += 8;
                continue;
            }
        }
        const std::uint8_t byte = data[index++];
        if (byte < 0x80)
            TakeLow(byte);
        else
            TakeHigh(byte);
        ++taken_;
    }
}

void CodePageJudge::TakeHead(std::span<const std::uint8_t> bytes) noexcept
{
    if (taken_ >= head_.size())
        return;
    for (std::size_t index = 0; index < bytes.size() && taken_ + index < head_.size(); ++index)
        head_[taken_ + index] = bytes[index];
}

std::span<const std::uint8_t> CodePageJudge::Head() const noexcept
{
    return {head_.data(), std::min(taken_, head_.size())};
}

void CodePageJudge::TakeAsciiWord(std::uint64_t word) noexcept
{
    TouchLatin(static_cast<std::uint8_t>(word));
    afterLatin_ = IsLatinLetter(static_cast<std::uint8_t>(word >> 56));
    TakeAscii();
    if (!HoldsControls(word))
        return;
    for (std::size_t index = 0; index < 8; ++index) {
        const auto byte = static_cast<std::uint8_t>(word >> (8 * index));
        if (byte < 0x20 || byte == 0x7F)
            controls_.Take(byte, taken_ + index);
    }
}

void CodePageJudge::TakeLow(std::uint8_t byte) noexcept
{
    TouchLatin(byte);
    afterLatin_ = IsLatinLetter(byte);
    TakeAscii();
    if (byte < 0x20 || byte == 0x7F)
        controls_.Take(byte, taken_);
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

// A letter above 0x7F right after a Latin letter or right before one (é in
// café, été), or a byte that draws boxes in 866 between two (Ç in SEÇENEK:
// a frame's line may touch a word, but seldom sits inside one).
void CodePageJudge::TouchLatin(std::uint8_t next) noexcept
{
    if (countsIfLatinFollows_ && IsLatinLetter(next)) {
        ++highInLatinWords_;
        highOutsideBoxes_ += boxBeforeLatin_;
    }
    countsIfLatinFollows_ = false;
}

void CodePageJudge::TakeHigh(std::uint8_t byte) noexcept
{
    utf8_.TakeHigh(byte);
    const bool box = DrawsBoxesIn866[byte];
    const bool inLatinWord = afterLatin_ && !box;
    highOutsideBoxes_ += !box;
    highInLatinWords_ += inLatinWord;
    countsIfLatinFollows_ = !inLatinWord && (afterLatin_ || !box);
    boxBeforeLatin_ = box;
    afterLatin_ = false;
    if (DrawsBoxesIn866[byte])
        TakeInSpan(byte);
    else
        EndSpan();
    ++highBytes_;
    // The rest of a span known to be box drawing counts for no reading: its
    // end puts them back to where the span began.
    if (spanIsBox_ && spanLength_ != 0)
        return;
    afterGap_ = false;
    const std::uint64_t classes = PackedClasses[byte];
    for (std::size_t index = 0; index < ReadingCount; ++index)
        TakeHighByte(readings_[index], static_cast<std::uint8_t>(classes >> (8 * index)));
}

void CodePageJudge::TakeGapEverywhere() noexcept
{
    // A gap after a gap costs nothing and changes no state.
    if (afterGap_)
        return;
    for (Reading &reading : readings_)
        kirilon::Take(reading, GapClass);
    afterGap_ = true;
}

CodePageVerdict CodePageJudge::Verdict() noexcept
{
    EndSpan();
    if (const auto marked = WideTextByMark(Head()))
        return *marked;
    if (StartsWithMagicNumber(Head()))
        return CodePageVerdict::Binary;
    if (const auto wide = WideTextByZeros(controls_.Zeros(), taken_))
        return *wide;
    if (controls_.Foreign() > 1 + taken_ / BytesPerForeignControl)
        return CodePageVerdict::Binary;
    if (utf8_.HoldsMultiByteText())
        return CodePageVerdict::Utf8;
    if (highBytes_ < MinimumHighBytes)
        return boxBytes_ > 0 ? CodePageVerdict::Cp866 : CodePageVerdict::NoCyrillic;
    return TextVerdict();
}

// The reading that costs least, unless none reads as Russian; 866 unless
// another is clearly better.
CodePageVerdict CodePageJudge::TextVerdict() const noexcept
{
    if (highInLatinWords_ * 2 > highOutsideBoxes_)
        return CodePageVerdict::NotCyrillic;
    std::size_t best = 0;
    for (std::size_t index = 1; index < ReadingCount; ++index)
        if (ReadsAsRussian(readings_[index]) &&
            (best == 0 || readings_[index].cost + Handicaps[index] < readings_[best].cost + Handicaps[best]))
            best = index;
    if (best == 0)
        return ReadsAsRussian(readings_[0]) ? CodePageVerdict::Cp866 : CodePageVerdict::NotCyrillic;
    if (readings_[best].cost + Handicaps[best] + MarginAgainst866 < readings_[0].cost)
        return ReadingVerdicts[best];
    return CodePageVerdict::Cp866;
}

bool CodePageJudge::IsSettled() const noexcept
{
    if (utf8_.IsSettled())
        return true;
    if (taken_ >= MagicNumberLength && (WideTextByMark(Head()) || StartsWithMagicNumber(Head())))
        return true;
    if (!utf8_.IsRuledOut() || highBytes_ < MinimumHighBytes || spanLength_ != 0)
        return false;
    std::uint32_t lowest = UINT32_MAX;
    std::uint32_t second = UINT32_MAX;
    for (const Reading &reading : readings_) {
        const std::uint32_t cost = reading.cost;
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
        afterGap_ = false;
        TakeGapEverywhere();
        highBytes_ -= spanLength_;
        boxBytes_ += spanLength_;
    }
    spanLength_ = 0;
    runByte_ = 0;
}

} // namespace kirilon
