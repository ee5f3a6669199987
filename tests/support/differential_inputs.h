#pragma once

#include "test_files.h"

#include <functional>
#include <string>
#include <vector>

namespace kirilon::test {

// The bytes are made when a test asks for them: the inputs run to several
// blocks each, and every test process would otherwise build them all before
// its first test, for each test it runs.
struct NamedInput {
    std::string name;
    std::function<Bytes()> make;
};

// Inputs that stress the block form of the run: empty and one-byte files,
// every byte value, runs of spaces across 16-byte chunks and across blocks,
// and random text with many spaces.
std::vector<NamedInput> DifferentialInputs();

} // namespace kirilon::test
