#include "conversion_run.h"

#include "conversion/unconvertible_text.h"
#include "run/source_verdict.h"
#include "io/in_out_error.h"
#include "text/output_name.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace kirilon {

namespace {

// An output name that leads back to the source (a symbolic or hard link):
// emptying it would destroy the source. "Access denied" is what the run does
// to itself here; the text says why.
EInOutError OverwritesSource()
{
    return EInOutError(InOutCode::AccessDenied, "Output file would overwrite the source");
}

PlatformFile OpenEmptyOutput(const FileAt &outputPath, const PlatformFile &source)
{
    // A file made by this very open is empty and can be no other: nothing to check.
    const std::uint32_t permissions = source.PermissionsForCopy();
    if (std::optional<PlatformFile> created = PlatformFile::CreateNew(outputPath, permissions))
        return std::move(*created);
    const auto overwritesSource = OverwritesSource;
    // Checked before the output is opened, so that a read-only source is not
    // reported as "access denied", and again on the open file, which is the
    // one that matters if the name changed in between. Only then is it emptied.
    if (source.IsReachedThrough(outputPath))
        throw overwritesSource();
    PlatformFile output = PlatformFile::OpenOutput(outputPath, permissions);
    if (output.IsSameFileAs(source))
        throw overwritesSource();
    // Emptying a file that is already empty (one just made) costs the file
    // system a flush at close that the rest of the run does not need.
    if (output.Size() > 0)
        output.Truncate(0);
    return output;
}

// The hidden file that becomes the output once complete. Replacing a name
// that leads back to the source would not harm the source, but the user
// meant the output to be a copy beside it: refused as in place. The check
// may come as late as the output's commit, so it holds the source and the
// output's name that live as long as the run.
PlatformFile OpenReplacement(const FileAt &outputPath, const PlatformFile &source, OutputNameSeen outputName,
                             std::optional<TemporaryOutput> &replacement)
{
    // Only a name that something holds can lead back to the source.
    replacement.emplace(
        outputPath,
        [&source, &outputPath] {
            if (source.IsReachedThrough(outputPath))
                throw OverwritesSource();
        },
        outputName, source.PermissionsForCopy());
    return replacement->TakeFile();
}

// In place the output's name is the source's: what holds it is the source,
// whose mode, owner and group the copy takes (see TemporaryOutput), and a
// link there is refused as at any output's name.
PlatformFile OpenReplacementOfSource(const FileAt &sourceAt, const std::string &keptSuffix,
                                     std::optional<TemporaryOutput> &replacement)
{
    replacement.emplace(sourceAt);
    if (!keptSuffix.empty())
        replacement->KeepReplacedAs(sourceAt.Name() + keptSuffix);
    return replacement->TakeFile();
}

// Where the run's output goes (see RunOptions).
FileAt OutputAt(const FileAt &source, const RunOptions &options)
{
    if (options.inPlace)
        return source;
    if (options.outputFolder)
        return FileAt(*options.outputFolder, source.Name());
    return source.Renamed(MakeOutputName(source.Name()));
}

FileAt SourceAt(const std::string &source, const RunOptions &options)
{
    if (!options.folder)
        return FileAt(source);
    FileAt at(*options.folder, source);
    at.followLink = options.followLink;
    return at;
}

} // namespace

ConversionRun::ConversionRun(const std::string &sourcePath, const ConversionOptions &conversion, OutputMode mode,
                             ConversionBuffers &buffers, const RunOptions &options)
    : source_(PlatformFile::OpenSource(SourceAt(sourcePath, options), &total_)),
      sourceTimes_(options.keepTimes || options.inPlace ? std::optional(source_.GetTimes()) : std::nullopt),
      ownVerdict_(JudgeStart(options.sourceFromVerdict, buffers)),
      conversion_(ownVerdict_ ? WithSourceOf(conversion, *ownVerdict_) : conversion),
      sourceFromVerdict_(options.sourceFromVerdict),
      lengths_(conversion_),
      converter_(conversion_),
      buffers_(buffers),
      reader_(ReaderFor(buffers)),
      outputPath_(OutputAt(SourceAt(sourcePath, options), options)),
      endsAtFirstShortRead_(mode == OutputMode::Whole),
      inPlace_(options.inPlace)
{
    if (options.judgeSource) {
        JudgeFirstBlock();
        if (refusal_)
            return;
    }
    OpenOutput(mode, options);
}

void ConversionRun::OpenOutput(OutputMode mode, const RunOptions &options)
{
    if (options.inPlace)
        output_.emplace(OpenReplacementOfSource(outputPath_, options.keptSuffix, replacement_));
    else if (mode == OutputMode::Whole)
        output_.emplace(OpenReplacement(outputPath_, source_, options.outputName, replacement_));
    else
        output_.emplace(OpenEmptyOutput(outputPath_, source_));
    const std::span<const std::uint8_t> start = BlockConverter::StartOfText(conversion_);
    if (const auto written = output_->Write(start); written.failure)
        throw *written.failure;
    outputBefore_ = static_cast<std::int64_t>(start.size());
}

// A source read as its own code page is judged before its converter is
// made, from a read of its first bytes of its own.
std::optional<CodePageVerdict> ConversionRun::JudgeStart(bool sourceFromVerdict, ConversionBuffers &buffers) const
{
    if (!sourceFromVerdict)
        return std::nullopt;
    const std::span<std::uint8_t> sample = buffers.SourceBlock().first(std::min(buffers.BlockSize(), VerdictSampleSize));
    return JudgeCodePage(sample.first(source_.ReadAt(0, sample)));
}

// The verdict reads what the run reads: the first block, taken here as the
// first CopyNextBlock would take it and kept for it. A failure to read it is
// raised here, before anything at the output's name is touched.
void ConversionRun::JudgeFirstBlock()
{
    first_ = NextBlock(firstSize_);
    firstTaken_ = true;
    if (!first_)
        return;
    const std::size_t held = static_cast<std::size_t>(std::min<std::int64_t>(
        firstSize_, static_cast<std::int64_t>(std::min(first_->source.size(), VerdictSampleSize))));
    const CodePageVerdict verdict = ownVerdict_ ? *ownVerdict_ : JudgeCodePage(first_->source.first(held));
    if (LeavesAlone(conversion_, sourceFromVerdict_, verdict))
        refusal_ = verdict;
}

// A thread of its own pays only when there is a next block to read while
// this one is written: a source of one block is read here, with no hand-over,
// and so is any source when no thread can start. Whatever buffers the run
// reads into are in place before the output is opened.
ConvertingReader *ConversionRun::ReaderFor(ConversionBuffers &buffers)
{
    const ConversionOptions &options = converter_.Options();
    if (total_ > static_cast<std::int64_t>(buffers.BlockSize())) {
        if (ConvertingReader *const reader = buffers.Reader(options)) {
            reader->Begin(source_, options);
            return reader;
        }
    }
    buffers.SourceBlock();
    buffers.OutputBlock(options);
    return nullptr;
}

// The block that starts at position_, read and converted on this thread. The
// read is the end test as well: it gives what the source holds at this moment,
// nothing at its end.
const ConvertingReader::Block &ConversionRun::ReadHere()
{
    const std::span<std::uint8_t> buffer = buffers_.SourceBlock();
    const std::size_t length = source_.ReadAt(position_, buffer);
    std::uint8_t *output = buffers_.OutputBlock(converter_.Options());
    converter_.ContinueAfter(end_);
    here_.start = position_;
    here_.source = buffer.first(length);
    here_.endBefore = end_;
    here_.output = {output, converter_.Convert(here_.source, output, position_)};
    here_.heldBack = converter_.HeldBack();
    return here_;
}

// The block that starts at position_, read and converted. Blocks read ahead
// before the source shrank, or before it grew to the size just taken, are read
// again, so that only the source as it is at this moment counts.
const ConvertingReader::Block &ConversionRun::TakeBlock()
{
    bool readAgain = false;
    for (;;) {
        const ConvertingReader::Block &block = reader_->Next();
        if (block.start != position_) {
            // Read ahead past the end of a source that has shrunk since.
            reader_->RestartAt(position_, end_);
        } else if (block.failure) {
            std::rethrow_exception(block.failure);
        } else if (!block.source.empty()) {
            return block;
        } else if (!readAgain) {
            // The read found the end before the source grew.
            reader_->RestartAt(position_, end_);
        } else {
            // Read after the size was taken, and still nothing.
            throw EInOutError(InOutCode::ReadBeyondEnd);
        }
        readAgain = true;
    }
}

// The end test takes the size at this moment, so a growing source is read to
// its new end; a block never reaches past it. A read on this thread is the
// test itself, or for a whole run the first read, when it gave the source as
// its open found it (see the class).
const ConvertingReader::Block *ConversionRun::NextBlock(std::int64_t &size)
{
    if (!reader_) {
        if (endFound_) {
            size = position_;
            return nullptr;
        }
        const ConvertingReader::Block &block = ReadHere();
        size = position_ + static_cast<std::int64_t>(block.source.size());
        endFound_ = endsAtFirstShortRead_ && position_ == 0 && size == total_ &&
                    block.source.size() < buffers_.BlockSize();
        return block.source.empty() ? nullptr : &block;
    }
    size = source_.Size();
    if (position_ >= size)
        return nullptr;
    return &TakeBlock();
}

bool ConversionRun::CopyNextBlock()
{
    if (replacement_)
        replacement_->ThrowIfAbandoned();
    outputBefore_ += static_cast<std::int64_t>(outputBlock_.size());
    outputBlock_ = {};
    bytesToAdvance_ = 0;
    std::int64_t size = 0;
    const ConvertingReader::Block *next = nullptr;
    if (firstTaken_) {
        firstTaken_ = false;
        next = first_;
        size = firstSize_;
    } else {
        next = NextBlock(size);
    }
    if (!next) {
        // A character cut by the end of the source.
        if (heldBack_ > 0)
            throw UnconvertibleText::InvalidUtf8(position_ - static_cast<std::int64_t>(heldBack_));
        return WriteEndOfText();
    }
    const ConvertingReader::Block &block = *next;
    heldBack_ = block.heldBack;
    endBefore_ = block.endBefore;
    sourceBlock_ = block.source;
    outputBlock_ = block.output;
    if (static_cast<std::int64_t>(sourceBlock_.size()) > size - position_) {
        // Read before the source shrank: only what it still holds counts.
        sourceBlock_ = sourceBlock_.first(static_cast<std::size_t>(size - position_));
        outputBlock_ = outputBlock_.first(lengths_.OutputLengthOf(block.source, endBefore_, sourceBlock_.size()));
    }
    position_ += static_cast<std::int64_t>(sourceBlock_.size());
    end_ = BlockConverter::EndAfter(sourceBlock_, endBefore_, sourceBlock_.size());

    const auto written = output_->Write(outputBlock_);
    writeFailure_ = written.failure;
    bytesToAdvance_ = !writeFailure_
        ? sourceBlock_.size()
        : lengths_.SourceBytesBefore(sourceBlock_, endBefore_, written.written);
    return true;
}

// After the last block, what the line-end rule held back is written as a
// block of its own that advances no source byte; the run ends at the call
// after, which finds nothing owed.
bool ConversionRun::WriteEndOfText()
{
    sourceBlock_ = {};
    outputBlock_ = lengths_.EndOfText(end_);
    if (outputBlock_.empty())
        return false;
    writeFailure_ = output_->Write(outputBlock_).failure;
    end_ = {};
    return true;
}

void ConversionRun::ThrowWriteFailure() const
{
    if (writeFailure_)
        throw *writeFailure_;
}

void ConversionRun::KeepOutputUpTo(std::size_t index) noexcept
{
    const std::size_t length = lengths_.OutputLengthOf(sourceBlock_, endBefore_, index + 1);
    try {
        output_->Truncate(outputBefore_ + static_cast<std::int64_t>(length));
    } catch (const EInOutError &) {
        // The receiver's failure is the one that goes on to the caller.
    }
}

void ConversionRun::Complete()
{
    reader_.Finish();
    // Last before the close: a write after it would date the output again.
    if (sourceTimes_)
        output_->SetTimes(*sourceTimes_);
    output_->Close();
    // In place the source closes first: Windows replaces no file that is
    // open. Else after the commit, which may yet ask whether the output's
    // name leads back to the source.
    if (inPlace_)
        CloseSource();
    if (replacement_)
        replacement_->Commit();
    if (!inPlace_)
        CloseSource();
}

void ConversionRun::CloseSource() noexcept
{
    try {
        source_.Close();
    } catch (const EInOutError &) {
        // Closing a file that was only read loses nothing.
    }
}

} // namespace kirilon
