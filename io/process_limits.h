#pragma once

namespace kirilon {

// Readies the process for the limits a user may set on it, so that they make
// the command slower, never kill it: a file over the size limit fails its
// write ("File too large") instead of ending the process with SIGXFSZ, and
// threads start with small stacks (the command's threads need little), so
// that a low limit on address space leaves room for the blocks they read.
void PrepareForLimits() noexcept;

// How many of `jobs` files at a time the process's limit on address space
// leaves room for, each with its blocks and its read-ahead: all of them
// without a limit, at least one.
unsigned JobsWithinAddressSpace(unsigned jobs) noexcept;

} // namespace kirilon
