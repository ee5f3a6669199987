#pragma once

#include <cstdint>
#include <span>

namespace kirilon {

// Writes `bytes` back to memory and drops their lines from every processor's
// caches; the bytes themselves stay as they are. Meant for a buffer one
// thread has finished reading that another thread writes next: the writer
// then takes each line straight from memory, instead of withdrawing the
// reader's copy of it first, line by line, from a processor that may share
// no cache with its own. Does nothing where the processor offers no way to
// do it.
void FlushFromCaches(std::span<const std::uint8_t> bytes) noexcept;

} // namespace kirilon
