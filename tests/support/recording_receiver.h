#pragma once

#include "run/convert_progress.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kirilon::test {

// The failure a receiver raises in tests; `id` shows it arrived unchanged.
struct ReceiverFailure {
    int id;
};

// Hears a run and keeps nothing: for tests that look only at the files.
class NoReceiver final : public ConvertProgress {
public:
    void Start(std::int64_t) override {}
    void Advance() override {}
};

// Remembers every call and can act on a chosen Advance: run a hook (which
// may change the files) or throw ReceiverFailure.
class RecordingReceiver : public ConvertProgress {
public:
    void Start(std::int64_t total) override
    {
        starts.push_back(total);
        advancesAtStart = advances;
        if (onStart)
            onStart();
    }

    void Advance() override
    {
        ++advances;
        if (onAdvance)
            onAdvance(advances);
        if (throwAtAdvance == advances)
            throw ReceiverFailure{throwId};
    }

    std::vector<std::int64_t> starts;
    std::int64_t advances = 0;
    std::int64_t advancesAtStart = -1;
    std::function<void()> onStart;
    std::function<void(std::int64_t)> onAdvance; // with the count so far, 1 for the first byte
    std::int64_t throwAtAdvance = 0;            // 1 for the first byte; 0 never
    int throwId = 0;
};

} // namespace kirilon::test
