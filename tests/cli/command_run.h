#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kirilon::test {

// What a finished process left behind.
struct CommandResult {
    int exitStatus = -1;   // -1 when it did not exit normally
    std::string out;
    std::string err;
};

struct CommandInput {
    std::string standardInput = {};                            // fed through a pipe
    std::vector<std::pair<std::string, std::string>> environment = {};// added to this process's
    std::string folder = {};                                  // working folder; empty: this one's
};

// Runs `program` with `arguments`, feeds it the input and collects both
// output streams until it ends.
CommandResult RunProgram(const std::string &program, const std::vector<std::string> &arguments,
                         const CommandInput &input = {});

// kirilon-convert, the executable under test.
CommandResult RunConverter(const std::vector<std::string> &arguments, const CommandInput &input = {});

// The lines of a text, without their line ends.
std::vector<std::string> LinesOf(const std::string &text);

} // namespace kirilon::test
