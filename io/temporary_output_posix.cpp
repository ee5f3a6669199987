#include "temporary_output.h"

#include "error_code_posix.h"
#include "in_out_error.h"
#include "io/platform_path.h"
#include "temporary_files.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <utility>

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

int OpenRetrying(const FileAt &path, int flags, mode_t mode = 0)
{
    int handle;
    do {
        handle = ::openat(FolderDescriptorOf(path), path.name.c_str(), flags | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    } while (handle < 0 && errno == EINTR);
    return handle;
}

// What holds the output's name. It is opened for writing, as a run in place
// would open it but without creating or emptying it, only to learn whether it
// may be replaced: a link, a file nobody may write and an immutable one are
// refused as they would be there.
std::optional<ExistingOutput> LookAtOutput(const FileAt &path, const std::function<void()> &whenTaken)
{
    // Without waiting, for a FIFO or a device at the name.
    const int handle = OpenRetrying(path, O_RDWR | O_NONBLOCK);
    const int openError = handle < 0 ? errno : 0;
    if (openError == ENOENT)
        return std::nullopt;
    if (whenTaken) {
        try {
            whenTaken();
        } catch (...) {
            if (handle >= 0)
                ::close(handle);
            throw;
        }
    }
    if (handle < 0)
        throw InOutErrorAt(openError, path, FileStep::OpenOutput);
    struct stat status {};
    const int statusError = ::fstat(handle, &status) == 0 ? 0 : errno;
    ::close(handle);
    if (statusError != 0)
        throw InOutErrorAt(statusError, path);
    if (!S_ISREG(status.st_mode))
        throw NotARegularFile();
    if ((status.st_mode & S_IWUSR) == 0)
        throw InOutErrorAt(EACCES, path, FileStep::OpenOutput);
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

// A file without a name is linked through its descriptor's entry in /proc,
// which any process may do with its own files.
std::string DescriptorPath(std::intptr_t handle)
{
    return "/proc/self/fd/" + std::to_string(handle);
}

bool CanLinkDescriptors()
{
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// Gives the file without a name at `handle` the name `path`; 0, or -1 with
// errno set. Never through a link at `path`: linkat makes no name where
// anything is (EEXIST). Straight from the descriptor where the system lets
// the process do that, which spares the walk through /proc; where it does not
// (a kernel before 6.10, for a process without CAP_DAC_READ_SEARCH) that
// fails as if nothing were there, and the entry in /proc is used from then on.
int LinkDescriptor(int handle, const FileAt &path)
{
    static std::atomic<bool> byDescriptor {true};
    const int folder = FolderDescriptorOf(path);
    if (byDescriptor.load(std::memory_order_relaxed)) {
        if (::linkat(handle, "", folder, path.name.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT && errno != EPERM && errno != EINVAL)
            return -1;
    }
    const std::string from = DescriptorPath(handle);
    if (::linkat(AT_FDCWD, from.c_str(), folder, path.name.c_str(), AT_SYMLINK_FOLLOW) != 0)
        return -1;
    // The name could be made, so it was the descriptor the system refused.
    byDescriptor.store(false, std::memory_order_relaxed);
    return 0;
}

FileAt CandidateFor(const FileAt &output, int attempt)
{
    return output.Renamed(
        std::string(SplitPath(TemporaryOutput::TemporaryNameFor(output.Name(), static_cast<unsigned long long>(attempt)))
                        .name));
}

// rename replaces whatever has the name, a link planted there included, and
// never writes through it.
bool RenameOver(const FileAt &from, const FileAt &to)
{
    return ::renameat(FolderDescriptorOf(from), from.name.c_str(), FolderDescriptorOf(to), to.name.c_str()) == 0;
}

// A file gets the name `to` by a hard link (`link`, which gives 0 or -1 with
// errno set, and never makes a name where anything is) under a hidden name
// beside it first, renamed over `to` then, once `beforeRename` has run.
void LinkUnderHiddenNameThenRename(const std::function<int(const FileAt &)> &link, const FileAt &to,
                                   const std::function<void()> &beforeRename = {})
{
    for (int attempt = 0;; ++attempt) {
        const FileAt candidate = CandidateFor(to, attempt);
        if (link(candidate) != 0) {
            if (errno != EEXIST || attempt + 1 == NameAttempts)
                throw InOutErrorAt(errno, candidate, FileStep::OpenOutput);
            continue;
        }
        try {
            if (beforeRename)
                beforeRename();
        } catch (...) {
            RemoveQuietly(candidate);
            throw;
        }
        if (!RenameOver(candidate, to)) {
            const int error = errno;
            RemoveQuietly(candidate);
            throw InOutErrorAt(error, to, FileStep::OpenOutput);
        }
        return;
    }
}

// How long a temporary file must have stayed unchanged before a run that
// finds it unlocked takes it for a leftover: far longer than a run needs
// between making it and locking it.
constexpr time_t LeftoverAge = 60;

} // namespace

bool TemporaryOutput::RemoveLeftover(const FileAt &file) noexcept
{
    const int handle = OpenRetrying(file, O_RDONLY | O_NONBLOCK);
    if (handle < 0)
        return false;
    struct stat status {};
    bool stale = ::fstat(handle, &status) == 0 && S_ISREG(status.st_mode) && status.st_mtime + LeftoverAge < ::time(nullptr)
        && ::flock(handle, LOCK_EX | LOCK_NB) == 0;
    // Removed while this lock is held: no run can take it up meanwhile.
    if (stale)
        stale = ::unlinkat(FolderDescriptorOf(file), file.name.c_str(), 0) == 0;
    ::close(handle);
    return stale;
}

bool TemporaryOutput::CreateUnnamed()
{
    if (!CanLinkDescriptors())
        return false;
    int handle;
    do {
        handle = ::openat(FolderDescriptorOf(output_), FolderOf(output_.name).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC,
                          static_cast<mode_t>(newPermissions_));
    } while (handle < 0 && errno == EINTR);
    if (handle < 0)
        return false;   // a file system without them, or a failure that the named file reports
    const int kept = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (kept < 0) {
        ::close(handle);
        return false;
    }
    if (TemporaryFiles::Abandoned()) {
        ::close(kept);
        ::close(handle);
        throw std::runtime_error("Interrupted");
    }
    unnamed_ = kept;
    file_.emplace(PlatformFile(handle, outputPath_));
    return true;
}

// Under the output's name, unless something has taken it since the look:
// then under a hidden name first, renamed over it as a named file would be.
// For an output made without a look, what has taken the name is looked at
// now, as the look would have (a link there, a file nobody may write and
// anything but a regular file are refused), and the copy takes its
// permissions before it takes its place.
void TemporaryOutput::LinkUnnamed()
{
    const int handle = static_cast<int>(unnamed_);
    if (LinkDescriptor(handle, output_) == 0)
        return;
    if (errno != EEXIST)
        throw InOutErrorAt(errno, output_, FileStep::OpenOutput);
    if (lookAtCommit_) {
        if (const std::optional<ExistingOutput> old = LookAtOutput(output_, whenTaken_))
            TakeAccessOf(handle, *old, outputPath_);
    }
    LinkUnderHiddenNameThenRename([handle](const FileAt &candidate) { return LinkDescriptor(handle, candidate); },
                                  output_, [this] { KeepReplaced(); });
}

TemporaryOutput::TemporaryOutput(const FileAt &output, const std::function<void()> &whenTaken, OutputNameSeen seen,
                                 std::uint32_t newPermissions)
    : newPermissions_(newPermissions), output_(output), outputPath_(output.Path())
{
    Create(whenTaken, seen);
}

void TemporaryOutput::Create(const std::function<void()> &whenTaken, OutputNameSeen seen)
{
    // A name seen free a moment ago most likely still is: a look there would
    // cost as much as making the file, and Commit finds out anyway.
    if (seen == OutputNameSeen::Free && CreateUnnamed()) {
        whenTaken_ = whenTaken;
        lookAtCommit_ = true;
        return;
    }
    const std::optional<ExistingOutput> old = LookAtOutput(output_, whenTaken);
    if (!old && CreateUnnamed())
        return;
    // Readable by the owner alone until it has the old output's bits: what
    // it holds is no more open to others than the output it replaces.
    const mode_t mode = old ? S_IRUSR | S_IWUSR : static_cast<mode_t>(newPermissions_);
    // Made new, a regular file: opening it cannot wait, so it needs no O_NONBLOCK.
    int handle = -1;
    for (int attempt = 0; handle < 0; ++attempt) {
        FileAt candidate = CandidateFor(output_, attempt);
        handle = OpenRetrying(candidate, O_RDWR | O_CREAT | O_EXCL, mode);
        if (handle < 0 && (errno != EEXIST || attempt + 1 == NameAttempts))
            throw InOutErrorAt(errno, candidate, FileStep::OpenOutput);
        if (handle >= 0)
            temporary_ = std::move(candidate);
    }
    temporaryPath_ = temporary_->Path();
    // Held as long as the descriptor is open, by this process alone: a run
    // killed by any means lets go of it.
    ::flock(handle, LOCK_EX | LOCK_NB);
    file_.emplace(PlatformFile(handle, temporaryPath_));
    if (!TemporaryFiles::Add(*temporary_)) {
        RemoveQuietly(*temporary_);
        throw std::runtime_error("Interrupted");
    }
    try {
        if (old)
            TakeAccessOf(handle, *old, temporaryPath_);
    } catch (...) {
        file_.reset();
        TemporaryFiles::Forget(*temporary_);
        RemoveQuietly(*temporary_);
        throw;
    }
}

TemporaryOutput::~TemporaryOutput()
{
    if (unnamed_ >= 0)
        ::close(static_cast<int>(unnamed_));
    if (committed_ || !temporary_)
        return;
    TemporaryFiles::Forget(*temporary_);
    RemoveQuietly(*temporary_);
    file_.reset();
}

void TemporaryOutput::KeepReplaced() const
{
    // linkat links a link at the output's name itself, never what it leads to.
    if (keptAs_)
        LinkUnderHiddenNameThenRename(
            [this](const FileAt &candidate) {
                return ::linkat(FolderDescriptorOf(output_), output_.name.c_str(), FolderDescriptorOf(candidate),
                                candidate.name.c_str(), 0);
            },
            output_.Renamed(*keptAs_));
}

void TemporaryOutput::Commit()
{
    if (unnamed_ >= 0) {
        if (!TemporaryFiles::RenameUnlessAbandoned(FileAt(std::string()), [this] { LinkUnnamed(); }))
            throw std::runtime_error("Interrupted");
        ::close(static_cast<int>(std::exchange(unnamed_, -1)));
        committed_ = true;
        return;
    }
    // rename replaces whatever has the name, a link planted there included,
    // and never writes through it.
    const bool renamed = TemporaryFiles::RenameUnlessAbandoned(*temporary_, [this] {
        KeepReplaced();
        if (!RenameOver(*temporary_, output_))
            throw InOutErrorAt(errno, output_, FileStep::OpenOutput);
    });
    if (!renamed)
        throw std::runtime_error("Interrupted");
    committed_ = true;
}

} // namespace kirilon
