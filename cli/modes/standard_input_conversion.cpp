/*
 * Converts or judges standard input, which can be read only once. The bytes sampled for the
 * verdict therefore stay in the input buffer and become the first block converted. ReadBlock and
 * WriteBlock carry all traffic and put the stream's name on a failure, so that
 * WorkOnStandardStreams can print it.
 */
#include "cli/modes/standard_input_conversion.h"

#include "cli/report/stream_names.h"
#include "io/console.h"
#include "io/output_closed.h"
#include "conversion/block_converter.h"
#include "conversion/unconvertible_text.h"
#include "run/conversion_run.h"
#include "run/source_verdict.h"
#include "verdict/file_code_page.h"

#include <algorithm>
#include <memory>
#include <span>

namespace kirilon::cli {

namespace {

std::size_t ReadBlock(std::span<std::uint8_t> block)
{
    try {
        return ReadStandardInput(block);
    } catch (const EInOutError &failure) {
        throw EStreamError(failure, Translated(StandardInputName));
    }
}

void WriteBlock(std::span<const std::uint8_t> block)
{
    // A closed output must be caught ahead of the general failure and passed on unchanged, since
    // WorkOnStandardStreams gives it a quiet exit status of its own.
    try {
        WriteStandardOutput(block);
    } catch (const EOutputClosed &) {
        throw;   // the end of the work, not a failure of the stream
    } catch (const EInOutError &failure) {
        throw EStreamError(failure, Translated(StandardOutputName));
    }
}

// The first bytes of standard input, as many as the verdict looks at (fewer
// only at the end of the input).
std::size_t ReadSample(std::span<std::uint8_t> sample)
{
    // ReadBlock may be called repeatedly here, because one read of a pipe can return less than was
    // asked for. The min keeps the sample inside the caller's buffer.
    return FillSample(sample.first(std::min(sample.size(), VerdictSampleSize)), ReadBlock);
}

} // namespace

std::optional<CodePageVerdict> ConvertStandardInput(const ConversionOptions &asked, const SourceJudging &judging,
                                                    ProgressCounts &counts)
{
    const auto input = std::make_unique<std::uint8_t[]>(ConversionBlockSize);
    const auto output = std::make_unique<std::uint8_t[]>(BlockConverter::OutputRoom(asked, ConversionBlockSize));
    std::size_t length = 0;
    ConversionOptions conversion = asked;
    if (judging.judge || judging.sourceFromVerdict) {
        length = ReadSample({input.get(), ConversionBlockSize});
        const CodePageVerdict verdict = JudgeCodePage({input.get(), length});
        // The source is settled before LeavesAlone is asked and before the converter is built, as
        // both go by it.
        if (judging.sourceFromVerdict)
            conversion = WithSourceOf(conversion, verdict);
        if (judging.judge && LeavesAlone(conversion, judging.sourceFromVerdict, verdict))
            return verdict;
    } else {
        length = ReadBlock({input.get(), ConversionBlockSize});
    }
    BlockConverter converter(conversion);
    WriteBlock(BlockConverter::StartOfText(conversion));
    std::int64_t position = 0;
    // Empty input skips the loop, yet the start and end of the text are still written.
    while (length > 0) {
        const std::size_t converted = converter.Convert({input.get(), length}, output.get(), position);
        WriteBlock({output.get(), converted});
        position += static_cast<std::int64_t>(length);
        counts.bytesDone.fetch_add(static_cast<std::int64_t>(length), std::memory_order_relaxed);
        length = ReadBlock({input.get(), ConversionBlockSize});
    }
    // Bytes still held back once the input has ended are a character cut short. With 10 bytes read
    // and 1 held back, the offset reported is 9, where that character begins.
    if (converter.HeldBack() > 0)
        throw UnconvertibleText::InvalidUtf8(position - static_cast<std::int64_t>(converter.HeldBack()));
    WriteBlock(converter.EndOfText(converter.End()));
    return std::nullopt;
}

CodePageVerdict JudgeStandardInput()
{
    // The buffer starts uninitialised, so only the length ReadSample returns is handed to the
    // verdict.
    const auto sample = std::make_unique_for_overwrite<std::uint8_t[]>(VerdictSampleSize);
    return JudgeCodePage({sample.get(), ReadSample({sample.get(), VerdictSampleSize})});
}

} // namespace kirilon::cli
