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
        bytesDone_.fetch_add(static_cast<std::int64_t>(count), std::memory_order_relaxed);
    }

private:
    std::atomic<std::int64_t> &bytesDone_;
};

} // namespace kirilon::cli
