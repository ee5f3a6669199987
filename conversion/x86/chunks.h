#pragma once

#include <cstddef>
#include <cstdint>

namespace kirilon::x86_chunks {

// The conversion of whole 16-byte chunks with x86 vector instructions: every
// byte through LetterMap, and (Collapse...) the spaces that follow a written
// space dropped. Each takes `size`, a multiple of 16, and returns the output
// length; `output` needs 16 bytes of room past it. `lastWasSpace` (0 or 1)
// carries the space rule across calls.
std::size_t ConvertChunks(const std::uint8_t *in, std::size_t size, std::uint8_t *output) noexcept;
std::size_t CollapseChunksBaseline(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                                   unsigned &lastWasSpace) noexcept;

// The same with SSSE3's byte shuffle; only where HasShuffle().
std::size_t CollapseChunksShuffled(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                                   unsigned &lastWasSpace) noexcept;
bool HasShuffle() noexcept;

// The same 32 bytes at a time with AVX2 (and popcnt); only where HasAvx2().
std::size_t ConvertChunksAvx2(const std::uint8_t *in, std::size_t size, std::uint8_t *output) noexcept;
std::size_t CollapseChunksAvx2(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                               unsigned &lastWasSpace) noexcept;
bool HasAvx2() noexcept;

// Whole 16-byte chunks to UTF-8 (each byte as its Utf8Sequences entry), with
// (Collapse...) or without the space rule; `output` needs 16 bytes of room
// past three bytes per source byte. The first only where HasShuffle(), the
// second only where HasAvx2().
std::size_t Utf8ChunksShuffled(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                               unsigned &lastWasSpace) noexcept;
std::size_t Utf8CollapseChunksShuffled(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                                       unsigned &lastWasSpace) noexcept;
std::size_t Utf8ChunksAvx2(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                           unsigned &lastWasSpace) noexcept;
std::size_t Utf8CollapseChunksAvx2(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                                   unsigned &lastWasSpace) noexcept;

// The same with AVX-512's byte permutes and byte compress (BW, VBMI, VBMI2,
// with BMI2 and popcnt), 64 bytes at a time to code page 1251, 63 to UTF-8;
// only where HasAvx512Vbmi2().
std::size_t CollapseChunksAvx512(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                                 unsigned &lastWasSpace) noexcept;
std::size_t Utf8ChunksAvx512(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                             unsigned &lastWasSpace) noexcept;
std::size_t Utf8CollapseChunksAvx512(const std::uint8_t *in, std::size_t size, std::uint8_t *output,
                                     unsigned &lastWasSpace) noexcept;
bool HasAvx512Vbmi2() noexcept;

} // namespace kirilon::x86_chunks
