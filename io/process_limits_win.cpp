#include "process_limits.h"

namespace kirilon {

// Windows has neither a file size signal nor a limit on address space a user
// sets per command; a thread's stack is only reserved until used.
void PrepareForLimits() noexcept {}

} // namespace kirilon

namespace kirilon {

unsigned JobsWithinAddressSpace(unsigned jobs) noexcept { return jobs; }

} // namespace kirilon
