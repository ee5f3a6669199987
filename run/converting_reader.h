#pragma once

#include "conversion/block_converter.h"
#include "io/platform_file.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

namespace kirilon {

// Reads a source block by block on a thread of its own and converts each block
// there, a few blocks ahead of the run, into a small fixed ring: the disk, the
// kernel's copy and the conversion work while the run writes, and memory
// stays the same whatever the file's size.
//
// When the next block is due and the reader's thread is asleep (woken, but
// not yet given a processor again), the run's thread reads and converts that
// block itself, the same way, rather than wait for it.
//
// The ring and the thread outlive a run: they wait for the next source after
// Finish, so a caller converting many files pays for them once.
//
// The reader goes on from its offset until it finds the end of the file as it
// is at that moment (a read that gives nothing) or a read fails; it then waits
// until the run tells it where to go on (RestartAt), because only the run knows
// whether the source has grown since. It never reads after Finish.
class ConvertingReader {
public:
    static constexpr std::size_t RingBlocks = 3;

    // What one read gave: `source` from `start` on, converted into `output`
    // after output that ended as `endBefore` (see OutputEnd);
    // empty where the read found the end of the file; or the read's failure.
    struct Block {
        std::int64_t start = 0;
        std::span<const std::uint8_t> source;
        std::span<const std::uint8_t> output;
        OutputEnd endBefore;
        // Bytes at the end of `source` that wait for the next block to
        // finish their character (a UTF-8 source's), and of the blocks before.
        std::size_t heldBack = 0;
        std::exception_ptr failure;
    };

    // Allocates the ring, with room for each block converted into
    // `options`, and starts the thread, which waits for a source. Fails with
    // std::bad_alloc when there is no memory for the ring, and with
    // std::system_error when no thread can start (none left to the process,
    // no room for its stack).
    explicit ConvertingReader(std::size_t blockSize, const ConversionOptions &options = {});

    // Whether the ring has room for blocks converted with `options`.
    bool HasRoomFor(const ConversionOptions &options) const noexcept
    {
        return BlockConverter::OutputRoom(options, blockSize_) <= outputRoom_;
    }

    // Ends the thread and waits for it.
    ~ConvertingReader();
    ConvertingReader(const ConvertingReader &) = delete;
    ConvertingReader &operator=(const ConvertingReader &) = delete;

    // Starts reading `source` from its first byte, converting with `options`
    // (which the ring has room for) as a run starts; `source` must stay open
    // until Finish.
    void Begin(const PlatformFile &source, const ConversionOptions &options);

    // The next block in order, once it is read and converted (here, when the
    // reader's thread sleeps). The block handed out before goes back to the
    // ring: its bytes stay valid until this call or RestartAt.
    const Block &Next();

    // Drops every block read ahead (and the one handed out) and reads again
    // from `offset` on, converting as after output that ended as `end`.
    void RestartAt(std::int64_t offset, OutputEnd end);

    // Leaves the source: a read under way ends first, none starts after this,
    // and the blocks read ahead are dropped. The thread waits for the next Begin.
    void Finish() noexcept;

private:
    struct Slot {
        std::unique_ptr<std::uint8_t[]> source;
        std::unique_ptr<std::uint8_t[]> output;
        Block block;
    };

    void Read();
    bool MayRead() const noexcept;      // with mutex_ held
    void ReadNextBlock(std::unique_lock<std::mutex> &lock);
    bool HasFreeSlot() const noexcept;
    void DropBlocks() noexcept;   // with mutex_ held

    const std::size_t blockSize_;
    const std::size_t outputRoom_;      // of each slot's output
    std::array<Slot, RingBlocks> ring_;
    BlockConverter converter_ {{}};     // the thread that reads holds it

    std::mutex mutex_;                  // guards everything below, not the slots' bytes
    std::condition_variable changed_;
    const PlatformFile *source_ = nullptr; // none between runs
    ConversionOptions options_;         // the current source's
    bool reading_ = false;              // a read of source_ is under way, on either thread
    bool readerAsleep_ = false;         // the reader's thread waits to be woken
    bool readingHere_ = false;          // the read under way is on the run's thread
    std::uint64_t converterRestarts_ = 0; // the restarts converter_ has begun again after
    std::size_t first_ = 0;             // the oldest block read and not yet handed out
    std::size_t filled_ = 0;            // blocks read and not yet handed out
    bool handedOut_ = false;            // the slot before first_ is the run's
    std::int64_t offset_ = 0;           // where the next read starts
    bool waiting_ = true;               // without a source, at its end or after a failure
    std::uint64_t restarts_ = 0;        // a block begun before a restart is dropped
    OutputEnd restartAfter_;
    bool stopping_ = false;             // the reader is being destroyed: the thread ends
    Block current_;

    std::jthread thread_;               // last: it starts once all the rest is in place
};

} // namespace kirilon
