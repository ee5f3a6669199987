/*
 * Builds the ordered list of jobs from the given paths: a file becomes one job, and a folder is
 * walked for its matching files. A second stage then marks as skipped the files that are outputs
 * of listed jobs and the repeats of a file. It compares normalized spellings as well as folder
 * identities, and needs the complete list to do so. Skipped jobs stay in the list, so the order
 * and number of jobs do not change.
 */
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
#include <optional>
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

// An error counts as not a folder, so a missing path becomes an ordinary file job of size 0 and is
// not rejected here.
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
            // An unreadable folder becomes a failed job of its own, and the walk goes on with the
            // rest.
            jobs_.push_back({folder, FileJob::Kind::Failed, failure.what(), 0});
            return;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
        std::vector<std::string> subfolders;
        for (const FolderEntry &entry : entries) {
            if (entry.isHidden)
                continue;
            // Links to folders are not followed, which keeps a link to a parent folder from
            // sending the walk round in circles.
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
    // Works on the text alone, without asking the file system, so it does not see through links;
    // Places covers those.
    return FileSystemPath(path).lexically_normal().native();
}

// Where a name stands: its folder, however that is reached (through a link
// to it, or by another spelling), and the name in it. Two paths to one place
// are one file, and their outputs one output, which two runs at once would
// both write.
struct Place {
    FileIdentity folder;
    std::string name;
    bool operator==(const Place &) const = default;
};

struct PlaceHash {
    std::size_t operator()(const Place &place) const noexcept
    {
        return std::hash<FileIdentity>()(place.folder) ^ std::hash<std::string>()(place.name);
    }
};

std::optional<Place> PlaceOf(const std::string &path)
{
    const auto separator = path.find_last_of(PathSeparators());
    // dir/A.PRN gives the folder dir/ and the name A.PRN, and a bare A.PRN gives the folder ".";
    // keeping the separator makes /A.PRN give the root and not an empty folder.
    const std::string folder = separator == std::string::npos ? "." : path.substr(0, separator + 1);
    const auto identity = IdentityOf(folder);
    if (!identity)
        return std::nullopt;
    return Place {*identity, separator == std::string::npos ? path : path.substr(separator + 1)};
}

class Places {
public:
    // False when `path`'s place is in already; adds it otherwise.
    bool Add(const std::string &path)
    {
        const auto place = PlaceOf(path);
        // A path whose folder has no identity counts as new, so the file is not skipped on that
        // ground.
        return !place || places_.insert(*place).second;
    }

    bool Contains(const std::string &path) const
    {
        const auto place = PlaceOf(path);
        return place && places_.contains(*place);
    }

private:
    std::unordered_set<Place, PlaceHash> places_;
};

void SkipOutputsAndRepeats(std::vector<FileJob> &jobs)
{
    std::unordered_set<std::filesystem::path::string_type> outputs;
    Places outputPlaces;
    // All outputs are gathered before any source is judged, because an output may stand before or
    // after its source in the list. If A.PRN is listed and its output is A_c.PRN, a listed A_c.PRN
    // is skipped.
    for (const FileJob &job : jobs) {
        if (job.kind == FileJob::Kind::Convert) {
            const std::string output = MakeOutputName(job.path);
            outputs.insert(SamePathKey(output));
            outputPlaces.Add(output);
        }
    }
    std::unordered_set<std::filesystem::path::string_type> sources;
    Places sourcePlaces;
    for (FileJob &job : jobs) {
        if (job.kind != FileJob::Kind::Convert)
            continue;
        const auto key = SamePathKey(job.path);
        // Both insert and Add record the file while testing it, so the first of several repeats
        // stays to be converted and the later ones are skipped.
        if (outputs.contains(key) || !sources.insert(key).second || outputPlaces.Contains(job.path)
            || !sourcePlaces.Add(job.path))
            job.kind = FileJob::Kind::Skip;
    }
}

} // namespace

std::vector<FileJob> CollectJobs(const std::vector<std::string> &paths, const WalkOptions &options)
{
    // Every path is checked before the first walk, so this usage error comes before any folder is
    // read.
    for (const std::string &path : paths) {
        if (!options.recursive && IsFolder(path))
            throw UsageError(path + " is a folder; -r converts the files under it");
    }
    std::vector<FileJob> jobs;
    FolderWalk walk(jobs, options.mask);
    for (const std::string &path : paths) {
        // The mask and the hidden test apply only inside a walk; a file named directly is taken
        // without them.
        if (IsFolder(path))
            walk.Walk(path);
        else
            jobs.push_back(FileToConvert(path));
    }
    SkipOutputsAndRepeats(jobs);
    return jobs;
}

} // namespace kirilon::cli
