/*
 * Starts a child process with its three standard streams on pipes and gathers what it prints and
 * how it ends. The environment and argument lists are built first, then the child is spawned and
 * this process drops the child's pipe ends. One thread feeds the input while the calling thread
 * polls both outputs; the child is waited for only after both outputs have closed and the feeder
 * has ended.
 */
#include "command_run.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace kirilon::test {

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe()
    {
        int ends[2];
        // Close-on-exec leaves the child only the copies made by dup2. If it also inherited the
        // write end of its own input, it would never see that input end.
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make a pipe");
        read = ends[0];
        write = ends[1];
    }
};

std::vector<std::string> EnvironmentWith(const std::vector<std::pair<std::string, std::string>> &added)
{
    std::vector<std::string> environment;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string setting = *entry;
        bool replaced = false;
        // The "=" belongs to the comparison: adding HOME replaces "HOME=/root" but leaves
        // "HOMEPAGE=x" alone.
        for (const auto &[name, value] : added)
            replaced = replaced || setting.starts_with(name + "=");
        if (!replaced)
            environment.push_back(setting);
    }
    for (const auto &[name, value] : added)
        environment.push_back(name + "=" + value);
    return environment;
}

// The pointers lead into `strings`, which must stay alive and unchanged until the spawn; the null
// at the end closes the list as exec expects.
std::vector<char *> Pointers(std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (std::string &text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A write may take only part of the data, so `done` moves on by what was accepted. Closing the
// handle afterwards is what tells the child its input has ended, also when the data is empty.
void Feed(int handle, const std::string &data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t count = ::write(handle, data.data() + done, data.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break; // the process stopped reading
        done += static_cast<std::size_t>(count);
    }
    ::close(handle);
}

void Collect(int outHandle, int errHandle, CommandResult &result)
{
    pollfd handles[2] = {{outHandle, POLLIN, 0}, {errHandle, POLLIN, 0}};
    std::string *texts[2] = {&result.out, &result.err};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        if (::poll(handles, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("poll failed");
        }
        for (int which = 0; which < 2; ++which) {
            // Any event leads to a read, not just POLLIN: a hangup without data then reads 0 bytes
            // and closes the stream. poll passes over an entry whose handle is -1.
            if (handles[which].fd < 0 || handles[which].revents == 0)
                continue;
            const ssize_t count = ::read(handles[which].fd, buffer, sizeof buffer);
            if (count > 0) {
                texts[which]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                ::close(handles[which].fd);
                handles[which].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

CommandResult RunProgram(const std::string &program, const std::vector<std::string> &arguments,
                         const CommandInput &input)
{
    Pipe in, out, err;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
    if (!input.folder.empty())
        ::posix_spawn_file_actions_addchdir_np(&actions, input.folder.c_str());

    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = EnvironmentWith(input.environment);
    std::vector<char *> argvPointers = Pointers(argv);
    std::vector<char *> environmentPointers = Pointers(environment);

    // The test writes into pipes the child may leave unread.
    ::signal(SIGPIPE, SIG_IGN);
    pid_t child = 0;
    // posix_spawn returns the error number instead of setting errno. The child's pipe ends are
    // closed here right after it, since a write end still open in this process would keep Collect
    // from ever seeing the end.
    const int failed = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argvPointers.data(),
                                     environmentPointers.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(in.read);
    ::close(out.write);
    ::close(err.write);
    if (failed != 0) {
        ::close(in.write);
        ::close(out.read);
        ::close(err.read);
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(failed));
    }

    CommandResult result;
    // Feeding needs its own thread: a child that fills its output pipe before reading all its
    // input would otherwise block along with this process.
    std::thread feeder(Feed, in.write, input.standardInput);
    Collect(out.read, err.read, result);
    feeder.join();
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

CommandResult RunConverter(const std::vector<std::string> &arguments, const CommandInput &input)
{
    return RunProgram(KIRILON_CONVERT_PATH, arguments, input);
}

} // namespace kirilon::test
