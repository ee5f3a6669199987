#include "handle_headroom.h"

namespace kirilon {

void CheckHandlesLeft(int) {}

} // namespace kirilon

#include <climits>

namespace kirilon {

// Handles are limited only by the memory for them.
int OpenFilesAllowed() noexcept
{
    return INT_MAX;
}

} // namespace kirilon
