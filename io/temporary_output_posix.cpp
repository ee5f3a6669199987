#include "temporary_output.h"

#include "error_code_posix.h"
#include "in_out_error.h"
#include "temporary_files.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kirilon {

namespace {

// Tries before giving up on finding a free name, which only a folder full of
// our own leftovers, or someone racing us on purpose, could use up.
constexpr int NameAttempts = 100;

struct ExistingOutput {
    mode_t permissions;
    uid_t owner;
    gid_t group;
};

int OpenRetrying(const std::string &path, int flags, mode_t mode = 0)
{
    int handle;
    do {
        handle = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    } while (handle < 0 && errno == EINTR);
    return handle;
}

// What holds the output's name. It is opened for writing, as a run in place
// would open it but without creating or emptying it, only to learn whether it
// may be replaced: a link, a file nobody may write and an immutable one are
// refused as they would be there.
std::optional<ExistingOutput> LookAtOutput(const std::string &path)
{
    const int handle = OpenRetrying(path, O_RDWR);
    if (handle < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw InOutErrorFromErrno(errno, path, FileStep::OpenOutput);
    }
    struct stat status {};
    const int statusError = ::fstat(handle, &status) == 0 ? 0 : errno;
    ::close(handle);
    if (statusError != 0)
        throw InOutErrorFromErrno(statusError, path);
    if (!S_ISREG(status.st_mode))
        throw NotARegularFile();
    if ((status.st_mode & S_IWUSR) == 0)
        throw InOutErrorFromErrno(EACCES, path, FileStep::OpenOutput);
    return ExistingOutput {status.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO), status.st_uid, status.st_gid};
}

// Root may give the file the old owner; anyone may give it a group of their own.
void TakeAccessOf(int handle, const ExistingOutput &old, const std::string &path)
{
    if (::fchown(handle, old.owner, old.group) != 0 && ::fchown(handle, static_cast<uid_t>(-1), old.group) != 0) {
        // Then the copy is the caller's own, as a file the caller makes is.
    }
    if (::fchmod(handle, old.permissions) != 0)
        throw InOutErrorFromErrno(errno, path);
}

} // namespace

TemporaryOutput::TemporaryOutput(const std::string &outputPath) : outputPath_(outputPath)
{
    Create();
}

void TemporaryOutput::Create()
{
    const std::optional<ExistingOutput> old = LookAtOutput(outputPath_);
    // Readable by the owner alone until it has the old output's bits: what
    // it holds is no more open to others than the output it replaces.
    const mode_t mode = old ? S_IRUSR | S_IWUSR : 0666;
    int handle = -1;
    for (int attempt = 0; handle < 0; ++attempt) {
        std::string candidate = TemporaryNameFor(outputPath_, static_cast<unsigned long long>(attempt));
        handle = OpenRetrying(candidate, O_RDWR | O_CREAT | O_EXCL, mode);
        if (handle < 0 && (errno != EEXIST || attempt + 1 == NameAttempts))
            throw InOutErrorFromErrno(errno, candidate, FileStep::OpenOutput);
        if (handle >= 0)
            temporaryPath_ = std::move(candidate);
    }
    file_.emplace(PlatformFile(handle, temporaryPath_));
    if (!TemporaryFiles::Add(temporaryPath_)) {
        ::unlink(temporaryPath_.c_str());
        throw std::runtime_error("Interrupted");
    }
    try {
        if (old)
            TakeAccessOf(handle, *old, temporaryPath_);
        // Back to waiting for the disk as usual, now that it is a new regular file.
        const int flags = ::fcntl(handle, F_GETFL);
        if (flags < 0 || ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0)
            throw InOutErrorFromErrno(errno, temporaryPath_);
    } catch (...) {
        file_.reset();
        TemporaryFiles::Forget(temporaryPath_);
        ::unlink(temporaryPath_.c_str());
        throw;
    }
}

TemporaryOutput::~TemporaryOutput()
{
    if (committed_ || temporaryPath_.empty())
        return;
    file_.reset();
    TemporaryFiles::Forget(temporaryPath_);
    ::unlink(temporaryPath_.c_str());
}

void TemporaryOutput::Commit()
{
    // rename replaces whatever has the name, a link planted there included,
    // and never writes through it.
    const bool renamed = TemporaryFiles::RenameUnlessAbandoned(temporaryPath_, [this] {
        if (::rename(temporaryPath_.c_str(), outputPath_.c_str()) != 0)
            throw InOutErrorFromErrno(errno, outputPath_, FileStep::OpenOutput);
    });
    if (!renamed)
        throw std::runtime_error("Interrupted");
    committed_ = true;
}

} // namespace kirilon
