#pragma once

// Every sequence of code page 866 is [lead] [middle] last: the last byte
// always, the middle byte for two and three bytes, and the lead, which is
// Utf8ThreeByteLead for every sequence of three, only for three. The vector
// kernels find each source byte's middle and last byte in tables worked out
// from these, and write the lead as a constant.

#include "conversion/output_encoding.h"

#include <cstdint>

namespace kirilon::x86_chunks {

static_assert(MaxUtf8SequenceLength == 3, "the places take sequences of up to three bytes");

// The byte before the last, or zero for a sequence of one: the lead of a
// sequence of two (0xC2 and up), the second byte of one of three (a
// continuation byte, below 0xC0).
constexpr std::uint8_t MiddleOf(const Utf8Sequence &sequence)
{
    return sequence.length >= 2 ? sequence.bytes[sequence.length - 2] : 0;
}

constexpr std::uint8_t LastOf(const Utf8Sequence &sequence)
{
    return sequence.bytes[sequence.length - 1];
}

} // namespace kirilon::x86_chunks
