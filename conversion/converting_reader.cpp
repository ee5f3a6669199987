#include "converting_reader.h"

#include <new>
#include <system_error>
#include <utility>

namespace kirilon {

namespace {

// No thread when none can start: the caller's thread then reads itself.
std::jthread StartThreadIfPossible(auto &&function) noexcept
{
    try {
        return std::jthread(std::forward<decltype(function)>(function));
    } catch (const std::system_error &) {
        return {};
    }
}

// Tells the processor that this thread only waits, without giving up its turn.
inline void Pause() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Before a side sleeps, it waits a few microseconds with the lock released:
// the other side has usually handed over by then, and a sleep and a wake-up
// cost the pair more than that, once per block.
template <class Ready>
void WaitBriefly(std::unique_lock<std::mutex> &lock, Ready ready)
{
    constexpr int Rounds = 20;
    constexpr int PausesPerRound = 64;
    for (int round = 0; round < Rounds && !ready(); ++round) {
        lock.unlock();
        for (int i = 0; i < PausesPerRound; ++i)
            Pause();
        lock.lock();
    }
}

} // namespace

ConvertingReader::ConvertingReader(const PlatformFile &source, std::size_t blockSize, bool collapseSpaces,
                                   OutputEncoding encoding)
    : source_(source), blockSize_(blockSize), converter_(collapseSpaces, encoding)
{
    for (Slot &slot : ring_) {
        slot.source.reset(new std::uint8_t[blockSize_]);
        slot.output.reset(new std::uint8_t[BlockConverter::OutputRoom(encoding, blockSize_)]);
    }
    thread_ = StartThreadIfPossible([this] { Read(); });
}

ConvertingReader::~ConvertingReader() { Stop(); }

bool ConvertingReader::HasFreeSlot() const noexcept
{
    return filled_ + (handedOut_ ? 1 : 0) < RingBlocks;
}

// The stop is a flag under the lock rather than the thread's stop token:
// waiting on a stop token registers a callback, and with MinGW's C++ runtime
// the end of a callback that runs on the stopping thread can be missed by the
// waiting one, which then never ends.
void ConvertingReader::Read()
{
    std::unique_lock lock(mutex_);
    std::uint64_t restartsSeen = 0;
    const auto mayRead = [this] { return !waiting_ && HasFreeSlot(); };
    const auto mayGoOn = [&] { return mayRead() || stopping_; };
    for (;;) {
        WaitBriefly(lock, mayGoOn);
        changed_.wait(lock, mayGoOn);
        if (stopping_)
            return;
        if (restarts_ != restartsSeen) {
            restartsSeen = restarts_;
            converter_.ContinueAfter(restartAfterSpace_);
        }
        Slot &slot = ring_[(first_ + filled_) % RingBlocks];
        Block block;
        block.start = offset_;
        lock.unlock();

        // The slot is free: neither handed out nor waiting to be, so the run
        // does not look at its bytes meanwhile.
        block = ReadInto(slot, block.start);

        lock.lock();
        if (restarts_ != restartsSeen)
            continue;
        slot.block = block;
        ++filled_;
        offset_ += static_cast<std::int64_t>(block.source.size());
        waiting_ = block.source.empty() || block.failure;
        changed_.notify_all();
    }
}

ConvertingReader::Block ConvertingReader::ReadInto(Slot &slot, std::int64_t start)
{
    Block block;
    block.start = start;
    try {
        const std::size_t length = source_.ReadAt(start, {slot.source.get(), blockSize_});
        block.source = {slot.source.get(), length};
        block.lastWasSpaceBefore = converter_.LastWasSpace();
        block.output = {slot.output.get(), converter_.Convert(block.source, slot.output.get())};
    } catch (...) {
        block.failure = std::current_exception();
    }
    return block;
}

// One slot is enough: the block handed out before is done with by now.
const ConvertingReader::Block &ConvertingReader::ReadOnCallersThread()
{
    if (restarts_ != restartsSeenHere_) {
        restartsSeenHere_ = restarts_;
        converter_.ContinueAfter(restartAfterSpace_);
    }
    current_ = ReadInto(ring_[0], offset_);
    offset_ += static_cast<std::int64_t>(current_.source.size());
    return current_;
}

const ConvertingReader::Block &ConvertingReader::Next()
{
    if (!thread_.joinable())
        return ReadOnCallersThread();
    std::unique_lock lock(mutex_);
    if (handedOut_) {
        handedOut_ = false;
        changed_.notify_all();
    }
    // The reader only waits after it has handed in a block that ends this wait.
    const auto blockReady = [this] { return filled_ > 0; };
    WaitBriefly(lock, blockReady);
    changed_.wait(lock, blockReady);
    current_ = ring_[first_].block;
    first_ = (first_ + 1) % RingBlocks;
    --filled_;
    handedOut_ = true;
    return current_;
}

void ConvertingReader::RestartAt(std::int64_t offset, bool lastWasSpace)
{
    const std::lock_guard lock(mutex_);
    ++restarts_;
    restartAfterSpace_ = lastWasSpace;
    filled_ = 0;
    handedOut_ = false;
    offset_ = offset;
    waiting_ = false;
    current_ = Block{};
    changed_.notify_all();
}

void ConvertingReader::Stop() noexcept
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

} // namespace kirilon
