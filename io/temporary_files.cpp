#include "temporary_files.h"

#include "platform_path.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <system_error>
#include <unordered_set>

namespace kirilon {

namespace {

// Renames run side by side under the gate's shared side; abandoning takes it
// whole, so that it waits for the renames under way and no rename starts
// after it. The list has a lock of its own.
struct FileList {
    std::shared_mutex gate;
    std::mutex mutex;
    std::unordered_set<std::string> paths;
    std::atomic<bool> abandoned {false};
};

FileList &Files()
{
    static FileList files;
    return files;
}

void RemoveQuietly(const std::string &path) noexcept
{
    try {
        std::error_code failed;
        std::filesystem::remove(FileSystemPath(path), failed);
    } catch (...) {
        // Nothing more can be done for it; the run is ending anyway.
    }
}

} // namespace

bool TemporaryFiles::Add(const std::string &path)
{
    FileList &files = Files();
    const std::lock_guard lock(files.mutex);
    if (files.abandoned)
        return false;
    files.paths.insert(path);
    return true;
}

void TemporaryFiles::Forget(const std::string &path) noexcept
{
    FileList &files = Files();
    const std::lock_guard lock(files.mutex);
    files.paths.erase(path);
}

bool TemporaryFiles::RenameUnlessAbandoned(const std::string &path, const std::function<void()> &rename)
{
    FileList &files = Files();
    const std::shared_lock gate(files.gate);
    if (files.abandoned)
        return false;
    rename();
    Forget(path);
    return true;
}

void TemporaryFiles::AbandonAll() noexcept
{
    FileList &files = Files();
    const std::unique_lock gate(files.gate);
    files.abandoned = true;
    // Set before the list is locked: a file added after this sees it.
    const std::lock_guard lock(files.mutex);
    for (const std::string &path : files.paths)
        RemoveQuietly(path);
    files.paths.clear();
}

bool TemporaryFiles::Abandoned() noexcept
{
    return Files().abandoned.load();
}

} // namespace kirilon
