#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace kirilon::test {

// What became of a child process: its exit code, or that it had to be killed
// at its deadline (a run that hangs), or that it died of a signal.
struct ChildOutcome {
    bool timedOut = false;
    bool exited = false;
    int exitCode = -1;
    std::string Describe() const;
};

// Runs `body` in a forked child, whose exit code is what body returns, and
// kills it when it is still running at `deadline`: a regression then fails
// the test instead of hanging the suite.
ChildOutcome RunInChild(const std::function<int()> &body, std::chrono::milliseconds deadline);

// The bytes this process has read so far, by every thread (rchar of /proc/self/io).
std::int64_t BytesReadByProcess();

// The threads this process has at this moment.
int ThreadCount();

// The thread count once it has come down to `expected`, or after a few seconds
// when it does not: a joined thread may stay listed for a moment after its end.
int ThreadCountSettledAt(int expected);

} // namespace kirilon::test
