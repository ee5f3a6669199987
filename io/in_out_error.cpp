/*
 * Builds the failures of file operations: the constructors all end in the one that takes an int
 * and a text, and MessageFor supplies the text where the caller gives none. CommandFailureText
 * compares against the same "I/O error N" wording to find numbers without a text, so the two must
 * change together.
 */
#include "io/in_out_error.h"

namespace kirilon {

EInOutError::EInOutError(InOutCode code) : EInOutError(static_cast<int>(code)) {}

EInOutError::EInOutError(InOutCode code, const std::string &message)
    : EInOutError(static_cast<int>(code), message)
{
}

EInOutError::EInOutError(int code) : EInOutError(code, MessageFor(code)) {}

EInOutError::EInOutError(int code, const std::string &message)
    : std::runtime_error(message), code_(code) {}

std::string EInOutError::MessageFor(int code)
{
    // Every int is a value of the enumeration; the ones it does not name fall through.
    switch (static_cast<InOutCode>(code)) {
    case InOutCode::FileNotFound: return "File not found";
    case InOutCode::PathNotFound: return "Invalid filename";
    case InOutCode::TooManyOpenFiles: return "Too many open files";
    case InOutCode::AccessDenied: return "File access denied";
    case InOutCode::ReadBeyondEnd: return "Read beyond end of file";
    case InOutCode::DiskFull: return "Disk full";
    }
    return "I/O error " + std::to_string(code);
}

std::string EInOutError::MessageFor(InOutCode code)
{
    return MessageFor(static_cast<int>(code));
}

std::string CommandFailureText(const EInOutError &failure)
{
    const std::string text = failure.what();
    // Code 27 with "I/O error 27" is replaced by the system's words; code 5 with "Not a regular
    // file" keeps its text.
    const bool numberOnly = text == "I/O error " + std::to_string(failure.Code());
    return numberOnly ? SystemErrorText(failure.Code()) : text;
}

EInOutError NotARegularFile()
{
    return EInOutError(InOutCode::AccessDenied, "Not a regular file");
}

} // namespace kirilon
