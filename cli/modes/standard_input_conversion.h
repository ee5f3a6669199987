#pragma once

#include "cli/modes/stream_error.h"
#include "cli/report/progress_line.h"
#include "verdict/code_page_verdict.h"
#include "conversion/conversion_options.h"

#include <optional>

namespace kirilon::cli {

// Converts standard input to standard output block by block through the same
// BlockConverter as a file run, so memory stays flat whatever the length.
// Counts the bytes read into `counts`. Raises EStreamError when a read or a
// write fails; every block converted before it has been written.
//
// With judging.judge, the input's first VerdictSampleSize bytes are judged before
// anything is written: when they are clearly in another code page nothing is
// written at all and the verdict is returned. Otherwise (and without `judge`)
// everything is converted and the result is empty.
// How the input's first bytes are judged: whether a verdict against its
// code page leaves it alone, and whether it is read as the code page its
// verdict names (see LeavesAlone).
struct SourceJudging {
    bool judge = true;
    bool sourceFromVerdict = false;
};

std::optional<CodePageVerdict> ConvertStandardInput(const ConversionOptions &conversion, const SourceJudging &judging,
                                                    ProgressCounts &counts);

// The verdict on standard input's first VerdictSampleSize bytes; writes nothing.
CodePageVerdict JudgeStandardInput();

} // namespace kirilon::cli
