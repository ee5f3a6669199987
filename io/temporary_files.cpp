#include "temporary_files.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace kirilon {

namespace {

// Renames run side by side under the gate's shared side; abandoning takes it
// whole, so that it waits for the renames under way and no rename starts
// after it. The list has a lock of its own.
struct FileList {
    std::shared_mutex gate;
    std::mutex mutex;
    std::vector<FileAt> files; // a few: one for each run under way
    std::atomic<bool> abandoned {false};
};

FileList &Files()
{
    static FileList files;
    return files;
}

bool Same(const FileAt &a, const FileAt &b) noexcept
{
    return a.folder == b.folder && a.name == b.name;
}

} // namespace

bool TemporaryFiles::Add(const FileAt &file)
{
    FileList &files = Files();
    const std::lock_guard lock(files.mutex);
    if (files.abandoned)
        return false;
    files.files.push_back(file);
    return true;
}

void TemporaryFiles::Forget(const FileAt &file) noexcept
{
    FileList &files = Files();
    const std::lock_guard lock(files.mutex);
    std::erase_if(files.files, [&file](const FileAt &listed) { return Same(listed, file); });
}

bool TemporaryFiles::RenameUnlessAbandoned(const FileAt &path, const std::function<void()> &rename)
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
    for (const FileAt &file : files.files)
        RemoveQuietly(file);
    files.files.clear();
}

bool TemporaryFiles::Abandoned() noexcept
{
    return Files().abandoned.load();
}

} // namespace kirilon
