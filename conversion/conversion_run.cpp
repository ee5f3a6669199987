#include "conversion_run.h"

#include "in_out_error.h"
#include "output_name.h"

#include <algorithm>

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
    output.Truncate(0);
    return output;
}

} // namespace

ConversionRun::ConversionRun(const std::string &sourcePath, bool collapseSpaces)
    : source_(PlatformFile::OpenSource(sourcePath)),
      output_(OpenEmptyOutput(MakeOutputName(sourcePath), source_)),
      converter_(collapseSpaces),
      sourceBlock_(new std::uint8_t[ConversionBlockSize]),
      outputBlock_(new std::uint8_t[ConversionBlockSize + BlockConverter::OutputSlack]),
      total_(source_.Size())
{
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
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(size - position_, static_cast<std::int64_t>(ConversionBlockSize)));
    blockLength_ = source_.Read({sourceBlock_.get(), wanted});
    if (blockLength_ == 0)
        throw EInOutError(100);
    position_ += static_cast<std::int64_t>(blockLength_);

    lastWasSpaceBefore_ = converter_.LastWasSpace();
    const std::span<const std::uint8_t> block(sourceBlock_.get(), blockLength_);
    blockOutputLength_ = converter_.Convert(block, outputBlock_.get());
    const auto written = output_.Write({outputBlock_.get(), blockOutputLength_});
    writeFailure_ = written.failure;
    bytesToAdvance_ = !writeFailure_
        ? blockLength_
        : converter_.SourceBytesBefore(block, lastWasSpaceBefore_, written.written);
    return true;
}

void ConversionRun::ThrowWriteFailure() const
{
    if (writeFailure_)
        throw *writeFailure_;
}

void ConversionRun::KeepOutputUpTo(std::size_t index) noexcept
{
    const std::span<const std::uint8_t> block(sourceBlock_.get(), blockLength_);
    const std::size_t length = converter_.OutputLengthOf(block, lastWasSpaceBefore_, index + 1);
    try {
        output_.Truncate(outputBefore_ + static_cast<std::int64_t>(length));
    } catch (const EInOutError &) {
        // The receiver's failure is the one that goes on to the caller.
    }
}

void ConversionRun::Complete()
{
    try {
        source_.Close();
    } catch (const EInOutError &) {
        // Closing a file that was only read loses nothing.
    }
    output_.Close();
}

} // namespace kirilon
