#pragma once

#include "io/in_out_error.h"

#include <string>
#include <utility>

namespace kirilon::cli {

// A failed read of standard input or write of standard output: the stream's
// name stands where a file's path would in the failure line.
class EStreamError : public EInOutError {
public:
    EStreamError(const EInOutError &failure, std::string stream)
        : EInOutError(failure), stream_(std::move(stream)) {}
    const std::string &Stream() const noexcept { return stream_; }

private:
    std::string stream_;
};

} // namespace kirilon::cli
