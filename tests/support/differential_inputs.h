#pragma once

#include "test_files.h"

#include <string>
#include <vector>

namespace kirilon::test {

struct NamedInput {
    std::string name;
    Bytes bytes;
};

// Inputs that stress the block form of the run: empty and one-byte files,
// every byte value, runs of spaces across 16-byte chunks and across blocks,
// and random text with many spaces.
std::vector<NamedInput> DifferentialInputs();

} // namespace kirilon::test
