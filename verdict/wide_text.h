#pragma once

#include "verdict/code_page_verdict.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kirilon {

// UTF-32 or UTF-16 by the byte-order mark `head` (a file's first bytes)
// starts with, if any.
std::optional<CodePageVerdict> WideTextByMark(std::span<const std::uint8_t> head) noexcept;

// UTF-32 or UTF-16 by where the zero bytes of a sample `length` bytes long
// fall (`zeros`: at offsets 4n, 4n + 1, 4n + 2, 4n + 3), if they show it.
// Text in UTF-32 has zeros in the two high bytes of nearly every character;
// in UTF-16, the high byte of every ASCII character (spaces, line ends,
// digits) is zero, in one byte of each pair and hardly ever in the other.
std::optional<CodePageVerdict> WideTextByZeros(const std::array<std::size_t, 4> &zeros, std::size_t length) noexcept;

} // namespace kirilon
