#include "file_walk.h"

#include "io/file_identity.h"
#include "io/folder_entries.h"
#include "io/in_out_error.h"
#include "text/name_mask.h"
#include "text/output_name.h"
#include "io/platform_path.h"
#include "text/shown_name.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace kirilon::cli {

namespace {

std::int64_t SizeOf(const std::string &path)
{
    std::error_code failed;
    const auto size = std::filesystem::file_size(FileSystemPath(path), failed);
    return failed ? 0 : static_cast<std::int64_t>(size);
}

bool IsFolder(const std::string &path)
{
    std::error_code failed;
    return std::filesystem::is_directory(FileSystemPath(path), failed);
}

std::string Joined(const std::string &folder, const std::string &name)
{
    if (!folder.empty() && folder.back() == PathSeparator())
        return folder + name;
    return folder + PathSeparator() + name;
}

FileJob FileToConvert(std::string path)
{
    FileJob job;
    job.size = SizeOf(path);
    job.path = std::move(path);
    return job;
}

class FolderWalk {
public:
    FolderWalk(std::vector<FileJob> &jobs, const std::string &mask) : jobs_(jobs), mask_(mask) {}

    // The folder's matching files in name order, then its subfolders in name order.
    void Walk(const std::string &folder)
    {
        std::vector<FolderEntry> entries;
        try {
            entries = ReadFolder(folder);
        } catch (const EInOutError &failure) {
            jobs_.push_back({folder, FileJob::Kind::Failed, failure.what(), 0});
            return;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
        std::vector<std::string> subfolders;
        for (const FolderEntry &entry : entries) {
            if (entry.isHidden)
                continue;
            if (entry.kind == EntryKind::File && mask_.Matches(ShownName(entry.name)))
                jobs_.push_back(FileToConvert(Joined(folder, entry.name)));
            else if (entry.kind == EntryKind::Folder && !entry.isLink)
                subfolders.push_back(Joined(folder, entry.name));
        }
        for (const std::string &subfolder : subfolders)
            Walk(subfolder);
    }

private:
    std::vector<FileJob> &jobs_;
    NameMask mask_;
};

// The same file reached by two spellings ("dir//A.PRN", "./dir/A.PRN") counts once.
std::filesystem::path::string_type SamePathKey(const std::string &path)
{
    return FileSystemPath(path).lexically_normal().native();
}

// The same file reached through a link, or a hard link, counts once too:
// two runs on it at once would write one output.
class SameFiles {
public:
    // True when `path` leads to a file added before; adds it otherwise.
    bool Repeats(const std::string &path)
    {
        const auto identity = IdentityOf(path);
        return identity && !identities_.insert(*identity).second;
    }

    void Add(const std::string &path)
    {
        if (const auto identity = IdentityOf(path))
            identities_.insert(*identity);
    }

    bool Contains(const std::string &path) const
    {
        const auto identity = IdentityOf(path);
        return identity && identities_.contains(*identity);
    }

private:
    std::unordered_set<FileIdentity> identities_;
};

void SkipOutputsAndRepeats(std::vector<FileJob> &jobs)
{
    std::unordered_set<std::filesystem::path::string_type> outputs;
    SameFiles existingOutputs;
    for (const FileJob &job : jobs) {
        if (job.kind == FileJob::Kind::Convert) {
            const std::string output = MakeOutputName(job.path);
            outputs.insert(SamePathKey(output));
            existingOutputs.Add(output);
        }
    }
    std::unordered_set<std::filesystem::path::string_type> sources;
    SameFiles sameSources;
    for (FileJob &job : jobs) {
        if (job.kind != FileJob::Kind::Convert)
            continue;
        const auto key = SamePathKey(job.path);
        if (outputs.contains(key) || !sources.insert(key).second || existingOutputs.Contains(job.path)
            || sameSources.Repeats(job.path))
            job.kind = FileJob::Kind::Skip;
    }
}

} // namespace

std::vector<FileJob> CollectJobs(const std::vector<std::string> &paths, const WalkOptions &options)
{
    for (const std::string &path : paths) {
        if (!options.recursive && IsFolder(path))
            throw UsageError(path + " is a folder; -r converts the files under it");
    }
    std::vector<FileJob> jobs;
    FolderWalk walk(jobs, options.mask);
    for (const std::string &path : paths) {
        if (IsFolder(path))
            walk.Walk(path);
        else
            jobs.push_back(FileToConvert(path));
    }
    SkipOutputsAndRepeats(jobs);
    return jobs;
}

} // namespace kirilon::cli
