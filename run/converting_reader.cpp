#include "converting_reader.h"

#include "cache_flush.h"

#include <chrono>

namespace kirilon {

namespace {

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

// How long a side waits without sleeping while its turn is coming (for the
// reader: the run's thread reads a block, or writes the one it holds; for the
// run: the reader's read is under way): about the time of one block's read.
// Woken from a sleep, a thread on a busy machine may wait longer than that
// for a processor, and the other side then reads every other block itself.
constexpr std::chrono::microseconds TurnComingWait {250};

} // namespace

ConvertingReader::ConvertingReader(std::size_t blockSize, const ConversionOptions &options)
    : blockSize_(blockSize), outputRoom_(BlockConverter::OutputRoom(options, blockSize))
{
    for (Slot &slot : ring_) {
        slot.source.reset(new std::uint8_t[blockSize_]);
        slot.output.reset(new std::uint8_t[outputRoom_]);
    }
    thread_ = std::jthread([this] { Read(); });
}

ConvertingReader::~ConvertingReader()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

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
    const auto mayGoOn = [this] { return MayRead() || stopping_; };
    const auto turnComing = [this] { return !waiting_ && (readingHere_ || handedOut_); };
    for (;;) {
        WaitBriefly(lock, mayGoOn);
        const auto until = std::chrono::steady_clock::now() + TurnComingWait;
        while (!mayGoOn() && turnComing() && std::chrono::steady_clock::now() < until)
            WaitBriefly(lock, mayGoOn);
        if (!mayGoOn()) {
            readerAsleep_ = true;
            changed_.wait(lock, mayGoOn);
            readerAsleep_ = false;
        }
        if (stopping_)
            return;
        ReadNextBlock(lock);
    }
}

bool ConvertingReader::MayRead() const noexcept
{
    return !waiting_ && !reading_ && HasFreeSlot();
}

// Whichever thread reads holds the read (reading_) and with it the converter
// and the free slot it reads into; the lock is released meanwhile.
void ConvertingReader::ReadNextBlock(std::unique_lock<std::mutex> &lock)
{
    if (restarts_ != converterRestarts_) {
        converterRestarts_ = restarts_;
        converter_ = BlockConverter(options_);
        converter_.ContinueAfter(restartAfter_);
    }
    const std::uint64_t restartsSeen = restarts_;
    Slot &slot = ring_[(first_ + filled_) % RingBlocks];
    Block block;
    block.start = offset_;
    const PlatformFile &source = *source_;
    reading_ = true;
    lock.unlock();

    // The slot is free: neither handed out nor waiting to be, so the run
    // does not look at its bytes meanwhile.
    try {
        const std::size_t length = source.ReadAt(block.start, {slot.source.get(), blockSize_});
        block.source = {slot.source.get(), length};
        block.endBefore = converter_.End();
        block.output = {slot.output.get(), converter_.Convert(block.source, slot.output.get(), block.start)};
        block.heldBack = converter_.HeldBack();
    } catch (...) {
        block.failure = std::current_exception();
    }

    lock.lock();
    reading_ = false;
    if (restarts_ != restartsSeen) {
        changed_.notify_all();   // Finish may be waiting for this read to end
        return;
    }
    slot.block = block;
    ++filled_;
    offset_ += static_cast<std::int64_t>(block.source.size());
    waiting_ = block.source.empty() || block.failure;
    changed_.notify_all();
}

void ConvertingReader::Begin(const PlatformFile &source, const ConversionOptions &options)
{
    const std::lock_guard lock(mutex_);
    DropBlocks();
    source_ = &source;
    options_ = options;
    restartAfter_ = {};
    offset_ = 0;
    waiting_ = false;
    changed_.notify_all();
}

const ConvertingReader::Block &ConvertingReader::Next()
{
    // The run has written the block before from its own processor's caches,
    // and the reader converts into the same slot again next: out of every
    // cache, its lines go to the reader's without a withdrawal each. Between
    // processors that share no cache that withdrawal costs the reader more
    // than the conversion itself, and the run has the time to spare.
    FlushFromCaches(current_.output);
    std::unique_lock lock(mutex_);
    if (handedOut_) {
        handedOut_ = false;
        changed_.notify_all();
    }
    // The reader only waits after it has handed in a block that ends this
    // wait. A reader that sleeps when the next block is due has been woken
    // but may not get a processor for a while yet: this thread reads that
    // block itself instead of waiting for it.
    const auto blockReady = [this] { return filled_ > 0; };
    const auto readHere = [this] { return readerAsleep_ && MayRead(); };
    const auto handInOrReadHere = [&] { return blockReady() || readHere(); };
    WaitBriefly(lock, handInOrReadHere);
    const auto until = std::chrono::steady_clock::now() + TurnComingWait;
    while (!handInOrReadHere() && reading_ && std::chrono::steady_clock::now() < until)
        WaitBriefly(lock, handInOrReadHere);
    if (!blockReady() && readHere()) {
        readingHere_ = true;
        ReadNextBlock(lock);
        readingHere_ = false;
    }
    changed_.wait(lock, blockReady);
    current_ = ring_[first_].block;
    first_ = (first_ + 1) % RingBlocks;
    --filled_;
    handedOut_ = true;
    return current_;
}

void ConvertingReader::DropBlocks() noexcept
{
    ++restarts_;
    filled_ = 0;
    handedOut_ = false;
    current_ = Block{};
}

void ConvertingReader::RestartAt(std::int64_t offset, OutputEnd end)
{
    const std::lock_guard lock(mutex_);
    DropBlocks();
    restartAfter_ = end;
    offset_ = offset;
    waiting_ = false;
    changed_.notify_all();
}

void ConvertingReader::Finish() noexcept
{
    std::unique_lock lock(mutex_);
    DropBlocks();
    waiting_ = true;
    changed_.wait(lock, [this] { return !reading_; });
    source_ = nullptr;
}

} // namespace kirilon
