/*
 * Runs the converter as a child process that a test can signal while it works. The constructor
 * spawns it with both output streams sent to files, and Wait reaps it and reads those files back
 * into a CommandResult. pid_ links the steps: above zero it marks a child not yet waited for,
 * which the destructor must end.
 */
#include "started_command.h"

#include "test_files.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

extern char **environ;

namespace kirilon::test {

StartedConverter::StartedConverter(const std::vector<std::string> &arguments, const std::string &logFolder)
    : logFolder_(logFolder)
{
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (logFolder + "/out").c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (logFolder + "/err").c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv = {KIRILON_CONVERT_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char *> pointers;
    // These pointers lead into argv's own strings, so argv must be complete here and outlive the
    // spawn call.
    for (std::string &argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const int failed = ::posix_spawn(&pid_, KIRILON_CONVERT_PATH, &actions, nullptr, pointers.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start kirilon-convert");
}

StartedConverter::~StartedConverter()
{
    // Wait sets pid_ to -1, so a child already waited for is not killed here.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        Wait();
    }
}

void StartedConverter::Signal(int signal) const
{
    ::kill(pid_, signal);
}

CommandResult StartedConverter::Wait()
{
    int status = 0;
    // A signal handled by the test process can cut waitpid short with EINTR; the child is then
    // still unreaped, so wait again.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    CommandResult result;
    // A child that catches SIGINT and exits with 130 gives 130; one killed by SIGINT itself gives
    // -1.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const Bytes out = ReadFile(logFolder_ + "/out");
    const Bytes err = ReadFile(logFolder_ + "/err");
    result.out.assign(out.begin(), out.end());
    result.err.assign(err.begin(), err.end());
    return result;
}

} // namespace kirilon::test
