#pragma once

#include "conversion/block_converter.h"
#include "verdict/code_page_verdict.h"
#include "conversion_buffers.h"
#include "converting_reader.h"
#include "io/in_out_error.h"
#include "io/platform_file.h"
#include "io/temporary_output.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kirilon {

// Bytes read, converted and written at a time: large enough that handing a
// block from the reader to the writer costs next to nothing per byte, small
// enough that a block and its converted copy stay in a processor's
// second-level cache between the read and the conversion.
inline constexpr std::size_t ConversionBlockSize = 512 * 1024;

// How a run writes its output. In place (the window): the output is emptied
// and each byte belongs to it from the moment it is written, so a failure
// leaves the bytes written before it. Whole (the command): the copy goes to a
// hidden file beside the output, which takes the output's name only when the
// run has completed; until then an existing output stays as it was.
enum class OutputMode { InPlace, Whole };

// What the command asks of a run besides its mode.
struct RunOptions {
    // Judge the source from its first bytes before the output is opened, and
    // end the run there when they are clearly in another code page
    // (LeavesAlone): nothing at the output's name is touched then.
    bool judgeSource = false;
    // What is known of the output's name: a whole output whose name the
    // command's walk has just seen free is made without a look there first
    // (see TemporaryOutput).
    OutputNameSeen outputName = OutputNameSeen::Unknown;
    // The folder the command's walk holds open: the source is a name in it,
    // and the output is written there too, so that neither is looked up
    // through a folder swapped meanwhile. None: the source is a path.
    const OpenFolder *folder = nullptr;
    // A source in `folder` that is a symbolic link is followed (-L); else it
    // is refused.
    bool followLink = false;
    // The output gets the source's access and modification times once its
    // last byte is written, through the open file: never through a link.
    bool keepTimes = false;
    // Read each source as the code page its verdict names, instead of the
    // conversion's source (see PageOfVerdict).
    bool sourceFromVerdict = false;
    // Where a whole output goes: beside the source as NAME_c.EXT (neither
    // set), into `outputFolder` under the source's own name, or over the
    // source itself (`inPlace`: the copy takes the source's mode, owner,
    // group and times, and the source stays as it was until the copy is
    // complete).
    const OpenFolder *outputFolder = nullptr;
    bool inPlace = false;
    // In place: the source replaced stays under its name and this suffix.
    std::string keptSuffix {};
};

// The files, buffers and space state of one ConvertFile run. The receiver's
// calls stay in the ConvertFile template, so that a final receiver's Advance
// is inlined into the per-byte loop; everything else is here.
//
// A source that fits in one block is read and converted on the caller's
// thread. For a larger one a ConvertingReader reads and converts the next
// blocks while the caller's thread writes the current one and reports it. What
// the caller and the files see is what a run that reads each block itself,
// after the Advance calls of the block before, would show: the run takes the
// source's size once per block at that moment and keeps only what the source
// holds up to it. A whole output is a copy of the source as the run read it,
// so a whole run whose first read gives all of the source, at the size its
// open found and short of a block, ends with that read: a file read whole in
// one read is not read again to find its end.
class ConversionRun {
public:
    // Opens the source and reads its size, makes the buffers it needs (or
    // takes them from `buffers`, which the run borrows until it ends), then
    // builds the output name and opens the output, unless that name reaches the
    // source itself, and empties it when it holds bytes. A failure to allocate
    // leaves the output as it was.
    //
    // With options.judgeSource the first block is taken before the output is
    // opened, as the first CopyNextBlock would take it, and its first
    // VerdictSampleSize bytes (the whole source when smaller) are judged: the
    // file is opened and read once for both. A source judged against 866 is
    // left there, with no output opened: see Refusal.
    ConversionRun(const std::string &sourcePath, const ConversionOptions &conversion, OutputMode mode,
                  ConversionBuffers &buffers, const RunOptions &options = {});

    // The verdict that ended the run before its output was opened, if one
    // did; such a run is over: it has nothing to copy or complete.
    std::optional<CodePageVerdict> Refusal() const noexcept { return refusal_; }

    std::int64_t Total() const noexcept { return total_; }

    // Takes the next block of the source, as far as its size at this moment,
    // converts it and writes it. Returns false at the end of the source. A read
    // failure of the block is raised here, after the blocks before it. When
    // the write fails, the failure waits for ThrowWriteFailure, so that the
    // receiver first hears of the source bytes whose output did get written.
    bool CopyNextBlock();

    // The number of source bytes of the current block to report to the receiver.
    std::size_t BytesToAdvance() const noexcept { return bytesToAdvance_; }

    void ThrowWriteFailure() const;

    // The receiver failed while told about the byte at `index` of the current
    // block: cut the output back to what the run had written up to and
    // including that byte, so that nothing the receiver never heard of is in it.
    void KeepOutputUpTo(std::size_t index) noexcept;

    // Stops the reader and closes both files. A failure to close the output is
    // reported, since its data may not have reached the disk; the source was
    // only read. A whole output then takes its name.
    void Complete();

private:
    // The reader while the run reads through it; it leaves the source when
    // the run ends, before the source closes. None for a one-block source.
    class ReaderUse {
    public:
        explicit ReaderUse(ConvertingReader *reader) noexcept : reader_(reader) {}
        ~ReaderUse() { Finish(); }
        ReaderUse(const ReaderUse &) = delete;
        ReaderUse &operator=(const ReaderUse &) = delete;
        ConvertingReader *operator->() const noexcept { return reader_; }
        explicit operator bool() const noexcept { return reader_ != nullptr; }
        void Finish() noexcept
        {
            if (reader_)
                reader_->Finish();
            reader_ = nullptr;
        }

    private:
        ConvertingReader *reader_;
    };

    ConvertingReader *ReaderFor(ConversionBuffers &buffers);
    const ConvertingReader::Block &TakeBlock();
    const ConvertingReader::Block &ReadHere();
    const ConvertingReader::Block *NextBlock(std::int64_t &size);
    void JudgeFirstBlock();
    void OpenOutput(OutputMode mode, const RunOptions &options);
    bool WriteEndOfText();
    void CloseSource() noexcept;
    std::optional<CodePageVerdict> JudgeStart(bool sourceFromVerdict, ConversionBuffers &buffers) const;

    // In this order: the buffers and the reader are in place before the output
    // is opened, and the reader leaves the source before the source closes.
    std::int64_t total_ = 0;                // first: the source's open gives it
    PlatformFile source_;
    // Taken before the first read, which may date the source's access.
    std::optional<PlatformFile::Times> sourceTimes_;
    std::optional<CodePageVerdict> ownVerdict_; // read from its first bytes, for a source read as its own
    ConversionOptions conversion_;          // with the source's code page its own, for such a source
    bool sourceFromVerdict_;
    BlockConverter lengths_;                // asked only how source and output bytes match
    BlockConverter converter_;              // converts the blocks read on this thread
    ConversionBuffers &buffers_;
    ReaderUse reader_;
    FileAt outputPath_;
    std::optional<TemporaryOutput> replacement_; // for a whole output: removed unless completed
    std::optional<PlatformFile> output_;    // none for a refused source
    std::optional<CodePageVerdict> refusal_;
    bool endsAtFirstShortRead_;             // a whole run: see the class
    bool inPlace_;                          // the output replaces the source
    bool endFound_ = false;
    // The first block, taken before the output was opened so that the source
    // could be judged, with the size taken for it: the first CopyNextBlock's.
    bool firstTaken_ = false;
    const ConvertingReader::Block *first_ = nullptr;
    std::int64_t firstSize_ = 0;
    ConvertingReader::Block here_;          // the block read on this thread
    std::span<const std::uint8_t> sourceBlock_;
    std::span<const std::uint8_t> outputBlock_;
    OutputEnd end_;                         // how the output so far ends
    std::int64_t position_ = 0;
    std::int64_t outputBefore_ = 0;         // output length before the current block
    OutputEnd endBefore_;                   // how the output ended before the block
    std::size_t bytesToAdvance_ = 0;
    std::size_t heldBack_ = 0;              // bytes of a cut character at the end of the blocks so far
    std::optional<EInOutError> writeFailure_;
};

} // namespace kirilon
