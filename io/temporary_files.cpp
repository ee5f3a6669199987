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

struct FileList {
    // Renames run side by side (each holds it shared); AbandonAll holds it
    // alone, so that it waits for the renames under way and none starts after.
    std::shared_mutex renaming;
    std::mutex mutex;                     // guards the list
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
    const std::shared_lock renameLock(files.renaming);
    if (files.abandoned)
        return false;
    rename();
    const std::lock_guard lock(files.mutex);
    files.paths.erase(path);
    return true;
}

void TemporaryFiles::AbandonAll() noexcept
{
    FileList &files = Files();
    const std::unique_lock renameLock(files.renaming);
    const std::lock_guard lock(files.mutex);
    files.abandoned = true;
    for (const std::string &path : files.paths)
        RemoveQuietly(path);
    files.paths.clear();
}

bool TemporaryFiles::Abandoned() noexcept
{
    return Files().abandoned.load();
}

} // namespace kirilon
