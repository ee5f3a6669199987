#pragma once

#include <stdexcept>
#include <string>

namespace kirilon {

// The codes the program gives a text of its own, DOS's numbers: the first four
// are Windows' own error numbers as well, the last two the run's own.
enum class InOutCode {
    FileNotFound = 2,       // "File not found": the folder is there, the name is not
    PathNotFound = 3,       // "Invalid filename": a folder on the way is missing, or no name can be this one
    TooManyOpenFiles = 4,   // "Too many open files": no handle left to the process (or the system)
    AccessDenied = 5,       // "File access denied"
    ReadBeyondEnd = 100,    // "Read beyond end of file": a read that returned nothing
    DiskFull = 101,         // "Disk full": a write that took nothing
};

// The failure of a file operation: an error code and the text that belongs to it.
// The code is an InOutCode where the operating system's error number means
// one, or the number itself, which has no text but "I/O error N": the code
// stays an int so that such a number passes through as it is.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(InOutCode code);
    EInOutError(InOutCode code, const std::string &message);
    explicit EInOutError(int code);
    EInOutError(int code, const std::string &message);

    int Code() const noexcept { return code_; }
    bool Is(InOutCode code) const noexcept { return code_ == static_cast<int>(code); }

    // "File not found", ..., or "I/O error N" for a code without a text of its own.
    static std::string MessageFor(int code);
    static std::string MessageFor(InOutCode code);

private:
    int code_;
};

// The operating system's own words for a code passed on as it is, without
// a full stop: strerror's on Linux ("File too large" for EFBIG), the system
// message on Windows; "I/O error N" where it has none.
std::string SystemErrorText(int code);

// What the command prints for a failure: its text, or the system's own words
// where it is a number without a text of its own ("I/O error 27" is "File
// too large"). The window keeps the texts of its message boxes.
std::string CommandFailureText(const EInOutError &failure);

// The failure for a path that names no regular file (a folder, a FIFO, a
// socket, a device): "access denied" with the text "Not a regular file". The
// run reads and writes regular files only, and says so before it waits on
// anything else.
EInOutError NotARegularFile();

} // namespace kirilon
