#pragma once

#include "verdict/code_page_verdict.h"

#include <cstdint>
#include <span>
#include <string>

namespace kirilon {

// Judges the file at `path` from its first bytes, read into `sample` (which
// should hold VerdictSampleSize bytes): at most that many, the whole file
// when it is smaller, and no further than the verdict needs.
// Opens the file for reading only and closes it again; raises EInOutError
// when it cannot be opened or read, as a conversion of it would.
CodePageVerdict JudgeFileCodePage(const std::string &path, std::span<std::uint8_t> sample);

// Fills `sample` from `read(buffer)`, which returns how many bytes it gave
// and 0 at the end, until it is full or the end is reached; returns the
// length read.
template <class Read>
std::size_t FillSample(std::span<std::uint8_t> sample, Read &&read)
{
    std::size_t length = 0;
    while (length < sample.size()) {
        const std::size_t got = read(sample.subspan(length));
        if (got == 0)
            break;
        length += got;
    }
    return length;
}

} // namespace kirilon
