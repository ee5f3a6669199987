#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kirilon {

// The most bytes a known magic number takes.
inline constexpr std::size_t MagicNumberLength = 8;

// Whether `head`, a file's first bytes (up to MagicNumberLength of them),
// starts as a file no one reads as text does: a program (ELF), an archive
// (ZIP, gzip, xz, 7-Zip, RAR), a picture (PNG, JPEG, GIF), a font (TrueType, WOFF) or a PDF
// document, whose text parts would otherwise pass for text.
bool StartsWithMagicNumber(std::span<const std::uint8_t> head) noexcept;

} // namespace kirilon
