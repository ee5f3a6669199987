#pragma once

#include "run/convert_progress.h"

#include <cstdint>

// The receivers the benchmarks time runs with: final, so that the run's
// per-byte Advance calls them directly and inlined.

class IdleReceiver final : public kirilon::ConvertProgress {
public:
    void Start(std::int64_t) override {}
    void Advance() override {}
};

class CountingReceiver final : public kirilon::ConvertProgress {
public:
    void Start(std::int64_t total) override
    {
        total_ = total;
        position_ = 0;
    }
    void Advance() override { ++position_; }
    std::int64_t Position() const { return position_; }
    std::int64_t Total() const { return total_; }

private:
    std::int64_t total_ = 0;
    std::int64_t position_ = 0;
};
