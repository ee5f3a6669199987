#pragma once

#include "conversion_run.h"
#include "convert_progress.h"

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>

namespace kirilon {

// Writes the converted copy of `sourcePath` beside it, under MakeOutputName's
// name: every byte through ConvertLetter, and with collapseSpaces each space
// that follows a written space dropped. Reports Start(size) once and Advance
// once per source byte. A failed file operation raises EInOutError; the files
// are closed, and the output keeps exactly the bytes written before the failure.
void ConvertFile(const std::string &sourcePath, bool collapseSpaces, ConvertProgress &progress);

// A receiver may also take the Advance calls of a block in one go:
// AdvanceBy(n) does exactly what n calls of Advance() in a row would do, and
// cannot fail. A receiver whose per-byte work is a count and a comparison
// then skips the loop over bytes that change nothing it shows.
template <class Receiver>
concept AdvancesInSteps = requires(Receiver &receiver, std::size_t count) {
    { receiver.AdvanceBy(count) } noexcept;
};

// The same run, calling Advance on the receiver's own type, so that a final
// receiver's inline Advance costs next to nothing per byte. `conversion` says
// what the bytes become (see ConversionOptions), `mode` how the output is
// written: in place, as the window writes it, or whole, as the command does
// (see OutputMode). The run uses the buffers (and the reader) of `buffers`,
// which a caller running one file after another keeps, instead of making its own.
//
// `options` are the command's (see RunOptions): with options.judgeSource, a
// source judged against code page 866 ends the run before its output is
// opened, and its verdict is returned; the receiver has heard nothing then.
template <std::derived_from<ConvertProgress> Receiver>
std::optional<CodePageVerdict> ConvertFile(const std::string &sourcePath, const ConversionOptions &conversion,
                                           Receiver &progress, OutputMode mode, ConversionBuffers &buffers,
                                           const RunOptions &options = {})
{
    ConversionRun run(sourcePath, conversion, mode, buffers, options);
    if (run.Refusal())
        return run.Refusal();
    progress.Start(run.Total());
    while (run.CopyNextBlock()) {
        // Each byte of the block is written (or dropped) before its Advance.
        const std::size_t count = run.BytesToAdvance();
        if constexpr (AdvancesInSteps<Receiver>) {
            progress.AdvanceBy(count);
        } else {
            std::size_t index = 0;
            try {
                for (; index < count; ++index)
                    progress.Advance();
            } catch (...) {
                run.KeepOutputUpTo(index);
                throw;
            }
        }
        run.ThrowWriteFailure();
    }
    run.Complete();
    return std::nullopt;
}

template <std::derived_from<ConvertProgress> Receiver>
void ConvertFile(const std::string &sourcePath, const ConversionOptions &conversion, Receiver &progress,
                 OutputMode mode = OutputMode::InPlace)
{
    ConversionBuffers buffers(ConversionBlockSize);
    ConvertFile(sourcePath, conversion, progress, mode, buffers);
}

template <std::derived_from<ConvertProgress> Receiver>
void ConvertFile(const std::string &sourcePath, bool collapseSpaces, Receiver &progress)
{
    ConvertFile(sourcePath, ConversionOptions {.collapseSpaces = collapseSpaces}, progress);
}

} // namespace kirilon
