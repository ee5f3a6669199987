/*
 * Puts off allocating the two blocks, made together, and the reader until first asked for.
 */
#include "conversion_buffers.h"

#include "block_converter.h"

namespace kirilon {

void ConversionBuffers::AllocateBlocks()
{
    if (source_)
        return;
    // Kept in a local until source_ is set, since source_ alone marks both blocks as present: if
    // either allocation throws, it stays null and the next call starts over.
    auto output = std::make_unique_for_overwrite<std::uint8_t[]>(blockSize_ + BlockConverter::OutputSlack);
    source_ = std::make_unique_for_overwrite<std::uint8_t[]>(blockSize_);
    output_ = std::move(output);
}

std::span<std::uint8_t> ConversionBuffers::SourceBlock()
{
    AllocateBlocks();
    return {source_.get(), blockSize_};
}

std::uint8_t *ConversionBuffers::OutputBlock()
{
    AllocateBlocks();
    return output_.get();
}

ConvertingReader &ConversionBuffers::Reader()
{
    if (!reader_)
        reader_.emplace(blockSize_);
    return *reader_;
}

} // namespace kirilon
