#include "conversion_buffers.h"

#include "conversion/block_converter.h"

#include <system_error>

namespace kirilon {

std::span<std::uint8_t> ConversionBuffers::SourceBlock()
{
    if (!source_)
        source_ = std::make_unique_for_overwrite<std::uint8_t[]>(blockSize_);
    return {source_.get(), blockSize_};
}

std::uint8_t *ConversionBuffers::OutputBlock(const ConversionOptions &options)
{
    const std::size_t room = BlockConverter::OutputRoom(options, blockSize_);
    if (room > outputRoom_) {
        output_ = std::make_unique_for_overwrite<std::uint8_t[]>(room);
        outputRoom_ = room;
    }
    return output_.get();
}

ConvertingReader *ConversionBuffers::Reader(const ConversionOptions &options)
{
    if (reader_ && !reader_->HasRoomFor(options))
        reader_.reset();
    if (!reader_) {
        try {
            reader_.emplace(blockSize_, options);
        } catch (const std::system_error &) {
            return nullptr;   // tried again by the next run that needs it
        }
    }
    return &*reader_;
}

} // namespace kirilon
