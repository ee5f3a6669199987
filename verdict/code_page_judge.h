#pragma once

#include "verdict/code_page_verdict.h"
#include "verdict/control_bytes.h"
#include "verdict/magic_numbers.h"
#include "text/utf8_check.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kirilon {

// The verdict of JudgeCodePage, for a sample taken piece by piece in order,
// so that a file need only be read as far as the verdict needs: the readings
// of the sample under code pages 866, 1251, KOI8-R, ISO-8859-5, MacCyrillic
// and IBM855 by the letter-pair model, with the runs of box drawing taken out
// (a span of bytes from 0xB0 to 0xDF that holds three equal ones in a row,
// ═══, is box drawing, and every reading takes it as a gap), beside a UTF-8
// check, the sample's first bytes and its control bytes.
class CodePageJudge {
public:
    CodePageJudge() noexcept;

    // The next bytes of the sample; a character or a box-drawing run may go
    // on in the next piece.
    void Take(std::span<const std::uint8_t> bytes) noexcept;

    // The same a KiB at a time, stopping once the verdict is settled;
    // returns whether it is.
    bool TakeUntilSettled(std::span<const std::uint8_t> bytes) noexcept;

    // Whether more of the sample could no longer change the verdict in
    // practice: a byte-order mark or a magic number, UTF-8 beyond doubt, or
    // not UTF-8 and one reading far ahead of the others.
    bool IsSettled() const noexcept;

    // The verdict on what was taken so far.
    CodePageVerdict Verdict() noexcept;

    // One code page's reading: its cost under the model so far, what Russian
    // text of as many letters and box-drawing characters would cost at most,
    // and the state it ended in.
    struct Reading {
        std::uint32_t cost = 0;
        std::uint32_t allowance = 0;
        std::uint16_t state = 0;
    };

    // The code pages read, 866 first.
    static constexpr std::size_t ReadingCount = 6;

private:
    using Readings = std::array<Reading, ReadingCount>;

    void TakeAsciiWord(std::uint64_t word) noexcept;
    void TakeLow(std::uint8_t byte) noexcept;
    void TouchLatin(std::uint8_t next) noexcept;
    void TakeHead(std::span<const std::uint8_t> bytes) noexcept;
    std::span<const std::uint8_t> Head() const noexcept;
    CodePageVerdict TextVerdict() const noexcept;
    void TakeAscii() noexcept;
    void TakeHigh(std::uint8_t byte) noexcept;
    void TakeGapEverywhere() noexcept;
    void TakeInSpan(std::uint8_t byte) noexcept;
    void EndSpan() noexcept;

    Readings readings_;
    bool afterGap_ = true;   // every reading in its gap state
    Utf8Check utf8_;
    ControlBytes controls_;
    std::array<std::uint8_t, MagicNumberLength> head_ {};
    std::size_t taken_ = 0;
    std::size_t highBytes_ = 0;   // outside box drawing
    std::size_t boxBytes_ = 0;
    // Bytes above 0x7F that draw no boxes in 866 or sit inside a Latin word,
    // and those inside a Latin word (café, für, SEÇENEK): Western and Central
    // European text.
    std::size_t highOutsideBoxes_ = 0;
    std::size_t highInLatinWords_ = 0;
    bool boxBeforeLatin_ = false;         // that byte draws boxes in 866
    bool afterLatin_ = false;             // the byte before was a Latin letter
    bool countsIfLatinFollows_ = false;   // the byte before is inside a Latin word if a Latin letter follows
    Readings beforeSpan_;         // as the span of 0xB0 to 0xDF bytes under way began
    std::size_t spanLength_ = 0;
    std::size_t runLength_ = 0;
    std::uint8_t runByte_ = 0;
    bool spanIsBox_ = false;
};

} // namespace kirilon
