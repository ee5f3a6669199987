#pragma once

#include "conversion/kernel_table.h"

// The kernel table's entry of each x86 instruction level, each beside its
// kernels in a source file built with that level's instructions, and used
// only where the processor has them. The kernels take whole 16-byte chunks
// (`size` a multiple of 16): Bytes puts every byte through the pair's byte
// table, Utf8 writes its UTF-8 sequence, and ...Collapsing drops each space that
// follows a written space; `out` needs 16 bytes of room past the most output
// the bytes can give. A level has only the kernels that beat the level below
// it, and takes the rest from there, as its entry shows.
namespace kirilon::x86_chunks {

extern const Kernels Sse2Kernels;        // every x86-64 processor: the scalar loops
extern const Kernels Ssse3Kernels;       // SSSE3's byte shuffle, as a table lookup and to pack the kept bytes
extern const Kernels Avx2Kernels;        // the same 32 bytes at a time with AVX2 (and popcnt)
extern const Kernels Avx512Vbmi2Kernels; // AVX-512's byte permutes and byte compress (BW, VBMI, VBMI2,
                                         // with BMI2 and popcnt), 64 bytes a turn to 1251, 63 to UTF-8

// The kernels that a higher level borrows.
LackingFinder Avx2FirstLacking;
Utf8RunFunction Avx2Utf8ToBytes;
Utf8RunFunction Avx2Utf8ToBytesCollapsing;
Utf8RunFunction Avx2Utf8ToUtf8;
Utf8RunFunction Avx2Utf8ToUtf8Collapsing;

} // namespace kirilon::x86_chunks
