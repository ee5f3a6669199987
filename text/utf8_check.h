#pragma once

#include <cstddef>
#include <cstdint>

namespace kirilon {

// Whether bytes taken one at a time are well-formed UTF-8 (no stray or
// missing continuation bytes, no overlong forms, no surrogates, nothing above
// U+10FFFF), and how many multi-byte characters they hold. A sequence that the
// last bytes leave unfinished counts as neither right nor wrong: a sample may
// end inside a character. ASCII bytes may be taken as one, a run at a time.
class Utf8Check {
public:
    static constexpr std::size_t SettledCharacters = 512;

    void TakeAscii() noexcept
    {
        if (needed_ != 0)
            valid_ = false;
    }

    void TakeHigh(std::uint8_t byte) noexcept
    {
        if (!valid_)
            return;
        if (needed_ == 0) {
            Start(byte);
        } else if (byte >= low_ && byte <= high_) {
            low_ = 0x80;
            high_ = 0xBF;
            if (--needed_ == 0)
                ++characters_;
        } else {
            valid_ = false;
        }
    }

    bool HoldsMultiByteText() const noexcept { return valid_ && characters_ > 0; }
    bool IsRuledOut() const noexcept { return !valid_; }
    // So many well-formed multi-byte characters that the text is UTF-8 even
    // if a stray byte follows.
    bool IsSettled() const noexcept { return valid_ && characters_ >= SettledCharacters; }

private:
    void Start(std::uint8_t byte) noexcept
    {
        low_ = 0x80;
        high_ = 0xBF;
        if (byte >= 0xC2 && byte <= 0xDF) {
            needed_ = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            needed_ = 2;
            low_ = byte == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
            high_ = byte == 0xED ? 0x9F : 0xBF;  // no surrogates
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            needed_ = 3;
            low_ = byte == 0xF0 ? 0x90 : 0x80;
            high_ = byte == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
        } else {
            valid_ = false;
        }
    }

    bool valid_ = true;
    unsigned needed_ = 0;
    std::uint8_t low_ = 0x80;
    std::uint8_t high_ = 0xBF;
    std::size_t characters_ = 0;
};

} // namespace kirilon
