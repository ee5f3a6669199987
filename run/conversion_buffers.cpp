#include "conversion_buffers.h"

#include "conversion/block_converter.h"

#include <system_error>

namespace kirilon {

void ConversionBuffers::AllocateBlocks()
{
    if (source_)
        return;
    auto output = std::make_unique_for_overwrite<std::uint8_t[]>(BlockConverter::OutputRoom(encoding_, blockSize_));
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

ConvertingReader *ConversionBuffers::Reader()
{
    if (!reader_) {
        try {
            reader_.emplace(blockSize_, encoding_);
        } catch (const std::system_error &) {
            return nullptr;   // tried again by the next run that needs it
        }
    }
    return &*reader_;
}

} // namespace kirilon
