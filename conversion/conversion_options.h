#pragma once

#include "codepages/code_page.h"
#include "conversion/line_ends.h"
#include "conversion/output_encoding.h"

namespace kirilon {

// How the bytes of a source are converted, as one value from the command
// line or the window down to the kernels: a new option is one more field.
struct ConversionOptions {
    // What the output is written in.
    OutputEncoding encoding = OutputEncoding::Cp1251;
    // Each space that follows a written space is dropped, so that runs of
    // spaces shrink to one.
    bool collapseSpaces = true;
    // What the source is read as.
    CodePage source = CodePage::Cp866;
    // What the line ends become (see LineEnds).
    LineEnds lineEnds = LineEnds::AsStored;
    // A UTF-8 output starts with the byte-order mark, by which spreadsheets
    // tell it from a file in the system's code page.
    bool byteOrderMark = false;
};

// The code page an output encoding writes.
constexpr CodePage PageOf(OutputEncoding encoding) noexcept
{
    switch (encoding) {
    case OutputEncoding::Cp1251: return CodePage::Cp1251;
    case OutputEncoding::Utf8: return CodePage::Utf8;
    case OutputEncoding::Cp866: return CodePage::Cp866;
    }
    return CodePage::Cp1251;
}

} // namespace kirilon
