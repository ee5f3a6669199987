#include "cli/walk/file_walk.h"

#include "cli/translation/translation.h"
#include "io/file_identity.h"
#include "io/folder_entries.h"
#include "io/in_out_error.h"
#include "io/platform_path.h"
#include "text/name_mask.h"
#include "text/output_name.h"
#include "text/shown_name.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_set>

namespace kirilon::cli {

namespace {

namespace fs = std::filesystem;

// The same file reached by two spellings ("dir//A.PRN", "./dir/A.PRN") has
// one key, and so has one reached through a link to its folder ("d/A.PRN",
// "l/A.PRN" with l leading to d): the key of a file is its folder's, which
// is the folder's own identity where it can be looked at, and its name. Two
// paths with one key have one output, and the run converts them once.
using PathKey = std::string;

// The lexical key of a folder is the folder part of the keys of the files in it.
fs::path FolderPathKey(const std::string &folder)
{
    return (FileSystemPath(folder) / "x").lexically_normal().parent_path();
}

PathKey FolderKey(const std::string &folder)
{
    // Built by appending, starting from a character: g++ 12 wrongly warns of
    // an overlapping copy where a short literal goes before a string (its
    // bug 105329).
    PathKey key;
    if (const auto identity = IdentityOf(folder.empty() ? "." : folder)) {
        key.push_back('#');
        key += std::to_string(identity->device);
        key += ':';
        key += std::to_string(identity->index);
        return key;
    }
    const std::u8string lexical = FolderPathKey(folder).u8string();
    key.push_back('=');
    key.append(lexical.begin(), lexical.end());
    return key;
}

PathKey FileKey(const PathKey &folderKey, const std::string &name)
{
    return folderKey + '/' + name;
}

bool IsFolder(const std::string &path)
{
    std::error_code failed;
    return fs::is_directory(FileSystemPath(path), failed);
}

std::string Joined(const std::string &folder, const std::string &name)
{
    if (!folder.empty() && folder.back() == PathSeparator())
        return folder + name;
    return folder + PathSeparator() + name;
}

// A name as the folder's entries give it: the bytes on Linux, UTF-8 on Windows.
std::string NameOf(const fs::path &name)
{
    const std::u8string bytes = name.u8string();
    return {bytes.begin(), bytes.end()};
}

// The one path whose output path `path` is, when it has the form of one:
// MakeOutputName puts "_c" before the first "." of the name or at its end.
std::optional<std::string> SourceWithOutput(const std::string &path)
{
    const std::size_t nameStart = SplitPath(path).folder.size();
    const auto dot = path.find('.', nameStart);
    const std::size_t end = dot == std::string::npos ? path.size() : dot;
    if (end < nameStart + 2 || path.compare(end - 2, 2, "_c") != 0)
        return std::nullopt;
    std::string source = path;
    source.erase(end - 2, 2);
    if (source.size() == nameStart)
        return std::nullopt; // no name left
    return source;
}

// A file a folder's walk takes, its output's name, and whether the folder
// held nothing under that name.
struct FoundFile {
    std::string name;
    std::string outputName;
    bool outputSeenFree = false;
};

// Whether `entries`, in byte order of their names, hold one named `name`.
bool HoldsName(const std::vector<FolderEntry> &entries, const std::string &name)
{
    const auto found = std::lower_bound(entries.begin(), entries.end(), name,
                                        [](const FolderEntry &entry, const std::string &key) { return entry.name < key; });
    return found != entries.end() && found->name == name;
}

class FolderWalk {
public:
    FolderWalk(const std::vector<std::string> &paths, const WalkOptions &options,
               const std::function<void(FileJob)> &take)
        : paths_(paths), mask_(options.mask), take_(take), checkRepeats_(paths.size() > 1)
    {
        for (const std::string &path : paths_) {
            isFolder_.push_back(IsFolder(path));
            if (!isFolder_.back()) {
                const std::string name(SplitPath(path).name);
                namedOutputs_.insert(FileKey(FolderKey(FolderOf(path)), MakeOutputName(name)));
            }
        }
    }

    void Run()
    {
        for (std::size_t index = 0; index < paths_.size(); ++index) {
            if (isFolder_[index])
                Walk(paths_[index]);
            else
                Named(index);
        }
    }

private:
    void Named(std::size_t index)
    {
        const std::string &path = paths_[index];
        FileJob job {path, FileJob::Kind::Convert, {}};
        const std::string name(SplitPath(path).name);
        const PathKey folderKey = FolderKey(FolderOf(path));
        const PathKey key = FileKey(folderKey, name);
        if (namedOutputs_.contains(key) || IsOutputOfAFileFound(path))
            job.kind = FileJob::Kind::Skip;
        else if (!namedBefore_.insert(key).second || (walkedFolders_.contains(folderKey) && IsFoundIn(path, name)))
            job.kind = FileJob::Kind::Skip;
        take_(std::move(job));
    }

    // The folder's matching files in name order, then its subfolders in name order.
    void Walk(const std::string &folder)
    {
        std::vector<FolderEntry> entries;
        try {
            entries = ReadFolder(folder);
        } catch (const EInOutError &failure) {
            take_({folder, FileJob::Kind::Failed, failure.what()});
            return;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
        std::vector<FoundFile> files;
        std::vector<std::string> subfolders;
        // Every entry counts for the outputs' names, hidden ones and links too.
        for (const FolderEntry &entry : entries) {
            if (entry.isHidden)
                continue;
            if (entry.kind == EntryKind::File && mask_.Matches(ShownName(entry.name))) {
                FoundFile file {entry.name, MakeOutputName(entry.name)};
                file.outputSeenFree = !HoldsName(entries, file.outputName);
                files.push_back(std::move(file));
            } else if (entry.kind == EntryKind::Folder && !entry.isLink) {
                subfolders.push_back(entry.name);
            }
        }
        entries = {};
        TakeFiles(folder, files);
        files = {};
        for (const std::string &subfolder : subfolders)
            Walk(Joined(folder, subfolder));
    }

    // An output lands beside its source, so the folder's own files tell
    // which of them is the output of another.
    void TakeFiles(const std::string &folder, const std::vector<FoundFile> &files)
    {
        std::unordered_set<std::string> outputs;
        for (const FoundFile &file : files)
            outputs.insert(file.outputName);
        const bool byKey = checkRepeats_ || !namedOutputs_.empty();
        const PathKey folderKey = byKey ? FolderKey(folder) : PathKey();
        const bool walkedBefore = checkRepeats_ && !files.empty() && !walkedFolders_.insert(folderKey).second;
        for (const FoundFile &file : files) {
            const std::string &name = file.name;
            FileJob job {Joined(folder, name), FileJob::Kind::Convert, {}, file.outputSeenFree};
            if (outputs.contains(name) || walkedBefore)
                job.kind = FileJob::Kind::Skip;
            else if (byKey) {
                const PathKey key = FileKey(folderKey, name);
                if (namedOutputs_.contains(key) || namedBefore_.contains(key))
                    job.kind = FileJob::Kind::Skip;
            }
            take_(std::move(job));
        }
    }

    // Whether a named file is the output of a file that a folder of the run
    // gives, before or after it.
    bool IsOutputOfAFileFound(const std::string &path) const
    {
        const std::optional<std::string> source = SourceWithOutput(path);
        if (!source)
            return false;
        for (std::size_t index = 0; index < paths_.size(); ++index) {
            if (isFolder_[index] && IsFoundBy(*source, paths_[index]))
                return true;
        }
        return false;
    }

    // Whether a walk of the folder of `path` gives it.
    bool IsFoundIn(const std::string &path, const std::string &name) const
    {
        std::error_code failed;
        return !name.empty() && name.front() != '.' && mask_.Matches(ShownName(name))
            && fs::is_regular_file(FileSystemPath(path), failed);
    }

    // Whether the walk of `folder` gives `path`: it lies below the folder
    // through visible folders that are no links, and is a visible regular
    // file whose name matches the mask.
    bool IsFoundBy(const std::string &path, const std::string &folder) const
    {
        const fs::path fileKey = FileSystemPath(path).lexically_normal();
        const fs::path folderKey = FolderPathKey(folder);
        const auto [inFolder, inFile] = std::mismatch(folderKey.begin(), folderKey.end(), fileKey.begin(), fileKey.end());
        if (inFolder != folderKey.end() || inFile == fileKey.end())
            return false;
        fs::path walked = FileSystemPath(folder);
        std::error_code failed;
        for (auto step = inFile; step != fileKey.end(); ++step) {
            const std::string name = NameOf(*step);
            if (name.empty() || name.front() == '.')
                return false;
            walked /= *step;
            if (std::next(step) != fileKey.end()) {
                if (fs::is_symlink(walked, failed) || !fs::is_directory(walked, failed))
                    return false;
            } else if (!fs::is_regular_file(walked, failed) || !mask_.Matches(ShownName(name))) {
                return false;
            }
        }
        return true;
    }

    const std::vector<std::string> &paths_;
    NameMask mask_;
    const std::function<void(FileJob)> &take_;
    const bool checkRepeats_;                      // only several paths can name a file twice
    std::vector<bool> isFolder_;
    std::unordered_set<PathKey> namedOutputs_;     // the outputs of the files named
    std::unordered_set<PathKey> namedBefore_;      // the files named so far
    std::unordered_set<PathKey> walkedFolders_;    // with several paths: the folders whose files were taken
};

} // namespace

void CheckPaths(const std::vector<std::string> &paths, const WalkOptions &options)
{
    for (const std::string &path : paths) {
        if (!options.recursive && IsFolder(path))
            throw UsageError(Filled(Translated("%s is a folder; -r converts the files under it"), {path}));
    }
}

void WalkJobs(const std::vector<std::string> &paths, const WalkOptions &options,
              const std::function<void(FileJob)> &take)
{
    FolderWalk(paths, options, take).Run();
}

} // namespace kirilon::cli
