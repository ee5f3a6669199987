#pragma once

#include "conversion/kernel_table.h"

// The conversion without vector instructions, in the kernels' form: `size`
// bytes at `in` to `out`, returning the output length, with `lastWasSpace`
// (0 or 1) carrying the space rule across calls. They take any size, so the
// block converter ends every block with them, and on a processor with no
// vector kernels they do the whole block.
namespace kirilon::scalar {

// Every byte through the pair's byte table, and (...Collapsing) each space
// that follows a written space dropped.
KernelFunction Bytes;
KernelFunction BytesCollapsing;

// Every byte as its UTF-8 sequence, eight bytes of ASCII at a time;
// `out` needs three bytes of room past the output (each byte's sequence is
// stored as a whole word).
KernelFunction Utf8;
KernelFunction Utf8Collapsing;

LackingFinder FirstLacking;

// Takes nothing: without vectors, Utf8Source's own loop does it all.
Utf8RunFunction NoUtf8Run;

} // namespace kirilon::scalar
