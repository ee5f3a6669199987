#include "conversion_run.h"

#include "in_out_error.h"
#include "output_name.h"

#include <algorithm>
#include <exception>

namespace kirilon {

namespace {

// The code for an output name that leads back to the source (a symbolic or
// hard link): emptying it would destroy the source. 5 is "access denied",
// which is what the run does to itself here; the text says why.
constexpr int OverwritesSourceCode = 5;

PlatformFile OpenEmptyOutput(const std::string &outputPath, const PlatformFile &source)
{
    const auto overwritesSource = [] {
        return EInOutError(OverwritesSourceCode, "Output file would overwrite the source");
    };
    // Checked before the output is opened, so that a read-only source is not
    // reported as "access denied", and again on the open file, which is the
    // one that matters if the name changed in between. Only then is it emptied.
    if (source.IsReachedThrough(outputPath))
        throw overwritesSource();
    PlatformFile output = PlatformFile::OpenOutput(outputPath);
    if (output.IsSameFileAs(source))
        throw overwritesSource();
    // Emptying a file that is already empty (one just made) costs the file
    // system a flush at close that the rest of the run does not need.
    if (output.Size() > 0)
        output.Truncate(0);
    return output;
}

} // namespace

ConversionRun::ConversionRun(const std::string &sourcePath, bool collapseSpaces)
    : source_(PlatformFile::OpenSource(sourcePath)),
      converter_(collapseSpaces),
      outputBlock_(new std::uint8_t[ConversionBlockSize + BlockConverter::OutputSlack]),
      reader_(source_, ConversionBlockSize),
      output_(OpenEmptyOutput(MakeOutputName(sourcePath), source_)),
      total_(source_.Size())
{
}

// The block that starts at position_, cut to `size`; empty when the source holds
// nothing more. Blocks read ahead before the source shrank, or before it grew,
// are read again, so that only the source as it is at this moment counts.
std::span<const std::uint8_t> ConversionRun::TakeBlock(std::int64_t size)
{
    bool readAgain = false;
    for (;;) {
        const SourceReader::Block &block = reader_.Next();
        if (block.start != position_) {
            // Read ahead past the end of a source that has shrunk since.
            reader_.RestartAt(position_);
        } else if (block.failure) {
            std::rethrow_exception(block.failure);
        } else if (!block.bytes.empty()) {
            return block.bytes.first(
                static_cast<std::size_t>(std::min(size - position_, static_cast<std::int64_t>(block.bytes.size()))));
        } else if (!readAgain) {
            // The read found the end before the source grew to `size`.
            reader_.RestartAt(position_);
        } else {
            // Read after the size was taken, and still nothing.
            throw EInOutError(100);
        }
        readAgain = true;
    }
}

bool ConversionRun::CopyNextBlock()
{
    outputBefore_ += static_cast<std::int64_t>(blockOutputLength_);
    blockOutputLength_ = 0;
    bytesToAdvance_ = 0;
    // The end test takes the size at this moment, so a growing source is read
    // to its new end; a block never reaches past it.
    const std::int64_t size = source_.Size();
    if (position_ >= size)
        return false;
    sourceBlock_ = TakeBlock(size);
    position_ += static_cast<std::int64_t>(sourceBlock_.size());

    lastWasSpaceBefore_ = converter_.LastWasSpace();
    blockOutputLength_ = converter_.Convert(sourceBlock_, outputBlock_.get());
    const auto written = output_.Write({outputBlock_.get(), blockOutputLength_});
    writeFailure_ = written.failure;
    bytesToAdvance_ = !writeFailure_
        ? sourceBlock_.size()
        : converter_.SourceBytesBefore(sourceBlock_, lastWasSpaceBefore_, written.written);
    return true;
}

void ConversionRun::ThrowWriteFailure() const
{
    if (writeFailure_)
        throw *writeFailure_;
}

void ConversionRun::KeepOutputUpTo(std::size_t index) noexcept
{
    const std::size_t length = converter_.OutputLengthOf(sourceBlock_, lastWasSpaceBefore_, index + 1);
    try {
        output_.Truncate(outputBefore_ + static_cast<std::int64_t>(length));
    } catch (const EInOutError &) {
        // The receiver's failure is the one that goes on to the caller.
    }
}

void ConversionRun::Complete()
{
    reader_.Stop();
    try {
        source_.Close();
    } catch (const EInOutError &) {
        // Closing a file that was only read loses nothing.
    }
    output_.Close();
}

} // namespace kirilon
