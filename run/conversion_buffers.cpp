#include "conversion_buffers.h"

#include "conversion/block_converter.h"

#include <new>
#include <system_error>

namespace kirilon {

// Each halving keeps what is already made: a buffer made for a larger block
// holds a smaller one too.
template <class Make>
std::unique_ptr<std::uint8_t[]> ConversionBuffers::MadeWithin(const Make &make)
{
    for (;;) {
        try {
            return make(blockSize_);
        } catch (const std::bad_alloc &) {
            if (blockSize_ / 2 < SmallestBlockSize)
                throw;
            blockSize_ /= 2;
        }
    }
}

std::span<std::uint8_t> ConversionBuffers::SourceBlock()
{
    if (!source_)
        source_ = MadeWithin([](std::size_t size) { return std::make_unique_for_overwrite<std::uint8_t[]>(size); });
    return {source_.get(), blockSize_};
}

std::uint8_t *ConversionBuffers::OutputBlock(const ConversionOptions &options)
{
    if (!output_ || BlockConverter::OutputRoom(options, blockSize_) > outputRoom_) {
        output_.reset();
        output_ = MadeWithin([&options](std::size_t size) {
            return std::make_unique_for_overwrite<std::uint8_t[]>(BlockConverter::OutputRoom(options, size));
        });
        outputRoom_ = BlockConverter::OutputRoom(options, blockSize_);
    }
    return output_.get();
}

// Read-ahead is worth its ring only while the process has room left beside
// it: under a tight limit on address space the ring would take the last of it
// and some small allocation elsewhere (a line, a name) would fail instead.
void ConversionBuffers::LeaveHeadroom()
{
    try {
        std::make_unique_for_overwrite<std::uint8_t[]>(HeadroomBytes).reset();
    } catch (const std::bad_alloc &) {
        reader_.reset();
        throw;
    }
}

ConvertingReader *ConversionBuffers::Reader(const ConversionOptions &options)
{
    if (reader_ && !reader_->HasRoomFor(options))
        reader_.reset();
    if (!reader_) {
        try {
            reader_.emplace(blockSize_, options);
            LeaveHeadroom();
        } catch (const std::system_error &) {
            return nullptr;   // tried again by the next run that needs it
        } catch (const std::bad_alloc &) {
            return nullptr;   // no room for its ring: the run reads on its own thread
        }
    }
    return &*reader_;
}

} // namespace kirilon
