#pragma once

#include <cstddef>
#include <cstdint>

// The kernels of each x86 instruction level, in one form: the `size` bytes
// at `in` (a multiple of 16) to `out`, returning the output length, with
// `lastWasSpace` (0 or 1) carrying the space rule across calls. Cp1251 puts
// every byte through LetterMap, Utf8 writes its Utf8Sequences entry, and
// ...Collapsing drops each space that follows a written space. `out` needs
// 16 bytes of room past the most output the bytes can give. A level has only
// the kernels that beat the level below it (the kernel table says which it
// takes from there), and each is called only where the processor has its
// instructions.
namespace kirilon::x86_chunks {

// Every x86-64 processor: compares and adds, sixteen bytes at a time.
namespace sse2 {
std::size_t Cp1251(const std::uint8_t *in, std::size_t size, std::uint8_t *out, unsigned &lastWasSpace) noexcept;
std::size_t Cp1251Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                             unsigned &lastWasSpace) noexcept;
} // namespace sse2

// SSSE3's byte shuffle, as a table lookup and to pack the kept bytes.
namespace ssse3 {
std::size_t Cp1251Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                             unsigned &lastWasSpace) noexcept;
std::size_t Utf8(const std::uint8_t *in, std::size_t size, std::uint8_t *out, unsigned &lastWasSpace) noexcept;
std::size_t Utf8Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                           unsigned &lastWasSpace) noexcept;
} // namespace ssse3

// The same 32 bytes at a time with AVX2 (and popcnt).
namespace avx2 {
std::size_t Cp1251(const std::uint8_t *in, std::size_t size, std::uint8_t *out, unsigned &lastWasSpace) noexcept;
std::size_t Cp1251Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                             unsigned &lastWasSpace) noexcept;
std::size_t Utf8(const std::uint8_t *in, std::size_t size, std::uint8_t *out, unsigned &lastWasSpace) noexcept;
std::size_t Utf8Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                           unsigned &lastWasSpace) noexcept;
} // namespace avx2

// AVX-512's byte permutes and byte compress (BW, VBMI, VBMI2, with BMI2 and
// popcnt), 64 bytes at a time to code page 1251, 63 to UTF-8.
namespace avx512vbmi2 {
std::size_t Cp1251Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                             unsigned &lastWasSpace) noexcept;
std::size_t Utf8(const std::uint8_t *in, std::size_t size, std::uint8_t *out, unsigned &lastWasSpace) noexcept;
std::size_t Utf8Collapsing(const std::uint8_t *in, std::size_t size, std::uint8_t *out,
                           unsigned &lastWasSpace) noexcept;
} // namespace avx512vbmi2

} // namespace kirilon::x86_chunks
