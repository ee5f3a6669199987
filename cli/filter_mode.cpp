/*
 * Converts standard input to standard output one block at a time until a read returns 0 bytes. The
 * two buffers are allocated once and reused for every block. Read and write failures are thrown on
 * with the name of their stream, so the caller can report which side failed.
 */
#include "filter_mode.h"

#include "conversion/block_converter.h"
#include "conversion/conversion_run.h"
#include "console.h"

#include <memory>
#include <span>

namespace kirilon::cli {

namespace {

std::size_t ReadBlock(std::span<std::uint8_t> block)
{
    try {
        return ReadStandardInput(block);
    } catch (const EInOutError &failure) {
        throw EStreamError(failure, "standard input");
    }
}

void WriteBlock(std::span<const std::uint8_t> block)
{
    try {
        WriteStandardOutput(block);
    } catch (const EInOutError &failure) {
        throw EStreamError(failure, "standard output");
    }
}

} // namespace

void ConvertStandardInput(bool collapseSpaces, ProgressCounts &counts)
{
    BlockConverter converter(collapseSpaces);
    const auto input = std::make_unique<std::uint8_t[]>(ConversionBlockSize);
    const auto output = std::make_unique<std::uint8_t[]>(ConversionBlockSize + BlockConverter::OutputSlack);
    for (;;) {
        const std::size_t length = ReadBlock({input.get(), ConversionBlockSize});
        // Only 0 ends the loop; a short read, as from a pipe, is converted at its own length.
        if (length == 0)
            return;
        const std::size_t converted = converter.Convert({input.get(), length}, output.get());
        WriteBlock({output.get(), converted});
        // Counts the bytes read, not those written, and only once their output has gone out.
        counts.bytesDone.fetch_add(static_cast<std::int64_t>(length), std::memory_order_relaxed);
    }
}

} // namespace kirilon::cli
