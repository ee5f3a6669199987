/*
 * Gives tests a way to run code in a separate process and to look at their own process from
 * outside. RunInChild forks, lets the child turn the result of its body into an exit code, and
 * polls from the parent until the child ends or the deadline passes; Describe then puts the
 * outcome into words. The counters read /proc/self, so they work only where Linux provides it.
 */
#include "child_process.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kirilon::test {

std::string ChildOutcome::Describe() const
{
    // timedOut comes first because a killed child has exited == false too and would otherwise read
    // as one that died of its own signal.
    if (timedOut)
        return "the child was still running at its deadline";
    if (exited)
        return "the child ended with " + std::to_string(exitCode);
    return "the child died of a signal";
}

ChildOutcome RunInChild(const std::function<int()> &body, std::chrono::milliseconds deadline)
{
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    // From here to _exit is the child. No exception may leave this branch, or the child would run
    // on through the parent's code as a second copy of the test.
    if (child == 0) {
        int code = 125;
        try {
            code = body();
        } catch (...) {
            // 126 marks a body that threw. The exit status keeps only the low 8 bits, so a body
            // returning 256 is seen as 0. _exit skips the exit handlers and stdio buffers
            // inherited from the parent, which would otherwise run or be flushed twice.
            code = 126;
        }
        ::_exit(code);
    }
    ChildOutcome outcome;
    const auto end = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs. The deadline is checked only
    // after that, so a child that has already ended is never counted as late.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            // The blocking waitpid above has collected the killed child, so no zombie is left
            // behind; exited and exitCode keep their defaults, false and -1.
            outcome.timedOut = true;
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    outcome.exited = WIFEXITED(status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::int64_t BytesReadByProcess()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t value = 0;
    // Each line is a name and a number, such as "rchar: 4096", so one pass reads one line.
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    throw std::runtime_error("no rchar in /proc/self/io");
}

int ThreadCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

int ThreadCountSettledAt(int expected)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int count = ThreadCount();
    // Polls every millisecond for up to 5 seconds. The last count is returned either way, so the
    // caller has to compare it with expected.
    while (count != expected && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        count = ThreadCount();
    }
    return count;
}

} // namespace kirilon::test
