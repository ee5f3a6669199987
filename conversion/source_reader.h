#pragma once

#include "platform_file.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <thread>

namespace kirilon {

// Reads a source in blocks on a thread of its own, a few blocks ahead of the
// run, into a small fixed ring: the disk and the kernel's copy work while the
// run converts and writes, and memory stays the same whatever the file's size.
//
// The reader reads from its offset on until it finds the end of the file as it
// is at that moment (a read that gives nothing) or a read fails; it then waits
// until the run tells it where to go on (RestartAt), because only the run knows
// whether the source has grown since. It never reads after it was stopped.
class SourceReader {
public:
    static constexpr std::size_t RingBlocks = 3;

    // What one read gave: `bytes` from `start` on, empty where the read found
    // the end of the file, or the read's failure.
    struct Block {
        std::int64_t start = 0;
        std::span<const std::uint8_t> bytes;
        std::exception_ptr failure;
    };

    // Allocates the ring, then starts reading `source` from its first byte;
    // `source` must outlive the reader. Fails with std::bad_alloc when there is
    // no memory for the ring or the thread.
    SourceReader(const PlatformFile &source, std::size_t blockSize);

    // Stops the reader and waits for it.
    ~SourceReader() = default;
    SourceReader(const SourceReader &) = delete;
    SourceReader &operator=(const SourceReader &) = delete;

    // The next block in order, once it is read. The block handed out before goes
    // back to the ring: its bytes stay valid until this call or RestartAt.
    const Block &Next();

    // Drops every block read ahead (and the one handed out) and reads again
    // from `offset` on.
    void RestartAt(std::int64_t offset);

    // Tells the reader to stop and waits until it has. A read under way ends
    // first; none starts after this.
    void Stop() noexcept;

private:
    struct Slot {
        std::unique_ptr<std::uint8_t[]> buffer;
        std::int64_t start = 0;
        std::size_t length = 0;
        std::exception_ptr failure;
    };

    void Read(std::stop_token stop);
    bool HasFreeSlot() const noexcept;

    const PlatformFile &source_;
    const std::size_t blockSize_;
    std::array<Slot, RingBlocks> ring_;

    std::mutex mutex_;                  // guards everything below, not the slots' bytes
    std::condition_variable_any changed_;
    std::size_t first_ = 0;             // the oldest block read and not yet handed out
    std::size_t filled_ = 0;            // blocks read and not yet handed out
    bool handedOut_ = false;            // the slot before first_ is the run's
    std::int64_t offset_ = 0;           // where the next read starts
    bool waiting_ = false;              // at the end or after a failure, until RestartAt
    std::uint64_t restarts_ = 0;        // a read begun before a restart is dropped
    Block current_;

    std::jthread thread_;               // last: it starts once all the rest is in place
};

} // namespace kirilon
