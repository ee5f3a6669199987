/*
 * Builds the error from a code, looking its text up in MessageFor unless the caller supplies one.
 */
#include "in_out_error.h"

namespace kirilon {

EInOutError::EInOutError(int code) : EInOutError(code, MessageFor(code)) {}

EInOutError::EInOutError(int code, const std::string &message)
    : std::runtime_error(message), code_(code) {}

std::string EInOutError::MessageFor(int code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    default: return "I/O error " + std::to_string(code);
    }
}

EInOutError NotARegularFile()
{
    // Shares code 5 with "File access denied", so callers can tell the two apart only by the text.
    return EInOutError(5, "Not a regular file");
}

} // namespace kirilon
