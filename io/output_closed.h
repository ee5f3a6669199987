#pragma once

#include "in_out_error.h"

#include <cerrno>

namespace kirilon {

// A write to standard output found that its reader has gone (a closed pipe:
// `kirilon-convert - < A.PRN | head -1`). No failure of the command's own,
// but the end of its work: no one reads what it would write.
class EOutputClosed : public EInOutError {
public:
    EOutputClosed() : EInOutError(EPIPE, "Standard output closed") {}
};

// Whether a write of the C library to standard output that has just failed
// with `error` (its errno) met a closed pipe: EPIPE on Linux; on Windows,
// whose C runtime gives EINVAL there, the system's own error for the write.
bool IsClosedPipe(int error) noexcept;

} // namespace kirilon
