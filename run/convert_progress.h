#pragma once

#include <cstdint>

namespace kirilon {

// Receives the progress of one ConvertFile run, on the caller's thread.
// Start comes once, after both files are open, with the source size in bytes;
// Advance once per source byte, after that byte was written or dropped.
// Either may throw: the run then closes its files and passes the failure on.
class ConvertProgress {
public:
    virtual ~ConvertProgress() = default;
    virtual void Start(std::int64_t total) = 0;
    virtual void Advance() = 0;
};

} // namespace kirilon
