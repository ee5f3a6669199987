#include "handle_headroom.h"

namespace kirilon {

void CheckHandlesLeft(int) {}

} // namespace kirilon
