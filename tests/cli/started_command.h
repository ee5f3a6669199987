#pragma once

#include "command_run.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace kirilon::test {

// kirilon-convert started in the background, its standard output and error
// going to files in `logFolder`, so that a test can act while it runs.
class StartedConverter {
public:
    StartedConverter(const std::vector<std::string> &arguments, const std::string &logFolder);
    ~StartedConverter();  // kills a process still running
    StartedConverter(const StartedConverter &) = delete;
    StartedConverter &operator=(const StartedConverter &) = delete;

    void Signal(int signal) const;

    // Waits for the end; the exit status is -1 when a signal ended it.
    CommandResult Wait();

private:
    std::string logFolder_;
    pid_t pid_ = -1;
};

} // namespace kirilon::test
