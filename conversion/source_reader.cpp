#include "source_reader.h"

#include <new>
#include <system_error>
#include <utility>

namespace kirilon {

namespace {

std::jthread StartThread(auto &&function)
{
    try {
        return std::jthread(std::forward<decltype(function)>(function));
    } catch (const std::system_error &) {
        // No room for another thread's stack (or no thread left): the same
        // shortage as a failed allocation, and reported as one.
        throw std::bad_alloc();
    }
}

} // namespace

SourceReader::SourceReader(const PlatformFile &source, std::size_t blockSize)
    : source_(source), blockSize_(blockSize)
{
    for (Slot &slot : ring_)
        slot.buffer.reset(new std::uint8_t[blockSize_]);
    thread_ = StartThread([this](std::stop_token stop) { Read(stop); });
}

bool SourceReader::HasFreeSlot() const noexcept
{
    return filled_ + (handedOut_ ? 1 : 0) < RingBlocks;
}

void SourceReader::Read(std::stop_token stop)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, stop, [this] { return !waiting_ && HasFreeSlot(); });
        if (stop.stop_requested())
            return;
        Slot &slot = ring_[(first_ + filled_) % RingBlocks];
        const std::int64_t offset = offset_;
        const std::uint64_t restarts = restarts_;
        lock.unlock();

        // The slot is free: neither handed out nor waiting to be, so the run does
        // not look at its bytes while they are read.
        std::size_t length = 0;
        std::exception_ptr failure;
        try {
            length = source_.ReadAt(offset, {slot.buffer.get(), blockSize_});
        } catch (...) {
            failure = std::current_exception();
        }

        lock.lock();
        if (restarts != restarts_)
            continue;
        slot.start = offset;
        slot.length = length;
        slot.failure = failure;
        ++filled_;
        offset_ += static_cast<std::int64_t>(length);
        waiting_ = length == 0 || failure;
        changed_.notify_all();
    }
}

const SourceReader::Block &SourceReader::Next()
{
    std::unique_lock lock(mutex_);
    if (handedOut_) {
        handedOut_ = false;
        changed_.notify_all();
    }
    // The reader only waits after it has handed in a block that ends this wait.
    changed_.wait(lock, [this] { return filled_ > 0; });
    const Slot &slot = ring_[first_];
    first_ = (first_ + 1) % RingBlocks;
    --filled_;
    handedOut_ = true;
    current_ = Block{slot.start, {slot.buffer.get(), slot.length}, slot.failure};
    return current_;
}

void SourceReader::RestartAt(std::int64_t offset)
{
    const std::lock_guard lock(mutex_);
    ++restarts_;
    filled_ = 0;
    handedOut_ = false;
    offset_ = offset;
    waiting_ = false;
    current_ = Block{};
    changed_.notify_all();
}

void SourceReader::Stop() noexcept
{
    thread_.request_stop();
    if (thread_.joinable())
        thread_.join();
}

} // namespace kirilon
