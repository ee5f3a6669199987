#pragma once

#include <stdexcept>
#include <string>

namespace kirilon {

// The failure of a file operation: an error code and the text that belongs to it.
// Codes are the operating system's error numbers mapped onto the DOS-style codes
// (2 file not found, 3 path not found, 4 no handle left, 5 access denied), or
// 100 / 101 for a read that returned nothing / a write that took nothing.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(int code);
    EInOutError(int code, const std::string &message);

    int Code() const noexcept { return code_; }

    // "File not found", ..., or "I/O error N" for a code without a text of its own.
    static std::string MessageFor(int code);

private:
    int code_;
};

// The failure for a path that names no regular file (a folder, a FIFO, a
// socket, a device): code 5, "Not a regular file". The run reads and writes
// regular files only, and says so before it waits on anything else.
EInOutError NotARegularFile();

} // namespace kirilon
