#pragma once

#include <cstddef>
#include <cstdint>

// The conversion without vector instructions, in the kernels' form: `size`
// bytes at `in` to `out`, returning the output length, with `lastWasSpace`
// (0 or 1) carrying the space rule across calls. They take any size, so the
// block converter ends every block with them, and on a processor with no
// vector kernels they do the whole block.
namespace kirilon::scalar {

// Every byte through LetterMap, and (...Collapsing) each space that follows
// a written space dropped.
std::size_t Cp1251(const std::uint8_t *in, std::size_t size, std::uint8_t *out, unsigned &lastWasSpace) noexcept;
std::size_t Cp1251Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                             unsigned &lastWasSpace) noexcept;

// Every byte as its Utf8Sequences entry, eight bytes of ASCII at a time;
// `out` needs three bytes of room past the output (each byte's sequence is
// stored as a whole word).
std::size_t Utf8(const std::uint8_t *in, std::size_t size, std::uint8_t *out, unsigned &lastWasSpace) noexcept;
std::size_t Utf8Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                           unsigned &lastWasSpace) noexcept;

} // namespace kirilon::scalar
