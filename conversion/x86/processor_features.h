#pragma once

// What this processor has of the instructions the kernels use, asked once:
// each kernel level is called only where these say so. Built for every
// x86-64 processor, as the questions must run on any.
namespace kirilon::x86_chunks {

bool HasSsse3() noexcept;
// AVX2 and popcnt.
bool HasAvx2() noexcept;
// AVX-512 BW, VBMI and VBMI2, with BMI2 and popcnt.
bool HasAvx512Vbmi2() noexcept;

} // namespace kirilon::x86_chunks
