#pragma once

#include "run/convert_progress.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace kirilon::cli {

// Adds each block's bytes to the progress counts: one relaxed addition per
// block, so the run keeps its speed. Final and inline, so that ConvertFile
// takes the block in one AdvanceBy.
class BytesCounter final : public ConvertProgress {
public:
    explicit BytesCounter(std::atomic<std::int64_t> &bytesDone) : bytesDone_(bytesDone) {}
    void Start(std::int64_t) override {}
    void Advance() override { AdvanceBy(1); }
    void AdvanceBy(std::size_t count) noexcept
    {
        counted_ += static_cast<std::int64_t>(count);
        bytesDone_.fetch_add(static_cast<std::int64_t>(count), std::memory_order_relaxed);
    }

    // The bytes this counter has added.
    std::int64_t Counted() const noexcept { return counted_; }

private:
    std::atomic<std::int64_t> &bytesDone_;
    std::int64_t counted_ = 0;
};

} // namespace kirilon::cli
