#include "cli/walk/file_walk.h"

#include "cli/translation/translation.h"
#include "io/file_identity.h"
#include "io/folder_entries.h"
#include "io/handle_headroom.h"
#include "io/in_out_error.h"
#include "io/open_folder.h"
#include "io/platform_path.h"
#include "io/temporary_output.h"
#include "text/name_mask.h"
#include "text/output_name.h"
#include "text/shown_name.h"

#include <algorithm>
#include <atomic>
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

// Built by appending, starting from a character: g++ 12 wrongly warns of
// an overlapping copy where a short literal goes before a string (its
// bug 105329).
PathKey KeyOf(const FileIdentity &identity)
{
    PathKey key;
    key.push_back('#');
    key += std::to_string(identity.device);
    key += ':';
    key += std::to_string(identity.index);
    return key;
}

PathKey FolderKey(const std::string &folder)
{
    if (const auto identity = IdentityOf(folder.empty() ? "." : folder))
        return KeyOf(*identity);
    PathKey key;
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
    bool isLink = false;
};

FileJob Line(std::string path, FileJob::Kind kind, std::string failure = {})
{
    FileJob job;
    job.path = std::move(path);
    job.kind = kind;
    job.failure = std::move(failure);
    return job;
}

// Whether `entries`, in byte order of their names, hold one named `name`.
bool HoldsName(const std::vector<FolderEntry> &entries, const std::string &name)
{
    const auto found = std::lower_bound(entries.begin(), entries.end(), name,
                                        [](const FolderEntry &entry, const std::string &key) { return entry.name < key; });
    return found != entries.end() && found->name == name;
}

// Folders the walk itself keeps open at most, besides the one it reads: a
// walk deeper than that opens the folders above again on its way back.
constexpr std::size_t FoldersKeptOpen = 8;

// Handles left to the jobs: a source, an output and its second handle, and
// one to spare, for each worker.
constexpr int HandlesPerWorker = 4;
constexpr int HandlesOfTheProcess = 8; // the standard streams, the terminal, the watcher

// A folder on the walk's way down: held open while the walk is in it or
// below it (let go far below, and opened again from its subfolder), and its
// subfolders to walk.
struct WalkStep {
    std::shared_ptr<const OpenFolder> folder;
    FileIdentity identity;
    std::string path;
    // With -o: the folder's mirror there, let go of and opened again with
    // the folder itself.
    std::shared_ptr<const OpenFolder> output;
    FileIdentity outputIdentity;
    std::string mirrorName;   // its name there; none for the output folder itself
    std::vector<FoundFile> subfolders;
    std::size_t next = 0;
    // Entered through a link (-L): the folder above it is not its parent,
    // so the walk keeps that one open rather than open it again from here.
    bool throughLink = false;
};

class FolderWalk {
public:
    FolderWalk(const std::vector<std::string> &paths, const WalkOptions &options,
               const std::function<void(FileJob)> &take, const std::function<bool()> &waitForJobs)
        : paths_(paths), mask_(options.mask), followLinks_(options.followLinks), take_(take),
          waitForJobs_(waitForJobs), checkRepeats_(paths.size() > 1 || options.followLinks),
          foldersAllowed_(std::max(2, (OpenFilesAllowed() - HandlesOfTheProcess) / 2)),
          outputFolderPath_(options.outputFolder), copiesBeside_(options.copiesBeside)
    {
        for (const std::string &path : paths_) {
            isFolder_.push_back(IsFolder(path));
            if (!isFolder_.back() && copiesBeside_) {
                const std::string name(SplitPath(path).name);
                namedOutputs_.insert(FileKey(FolderKey(FolderOf(path)), MakeOutputName(name)));
            }
        }
    }

    void Run()
    {
        if (!outputFolderPath_.empty() && !OpenOutputTop())
            return;
        for (std::size_t index = 0; index < paths_.size(); ++index) {
            if (isFolder_[index])
                WalkTree(paths_[index]);
            else
                Named(index);
        }
    }

private:
    void Named(std::size_t index)
    {
        const std::string &path = paths_[index];
        FileJob job = Line(path, FileJob::Kind::Convert);
        const std::string name(SplitPath(path).name);
        const PathKey folderKey = FolderKey(FolderOf(path));
        const PathKey key = FileKey(folderKey, name);
        if (namedOutputs_.contains(key) || (copiesBeside_ && IsOutputOfAFileFound(path)))
            job.kind = FileJob::Kind::Skip;
        else if (!namedBefore_.insert(key).second || (walkedFolders_.contains(folderKey) && IsFoundIn(path, name)))
            job.kind = FileJob::Kind::Skip;
        if (outputTop_)
            IntoOutput(job, outputTop_, outputTopIdentity_, name);
        take_(std::move(job));
    }

    // The output folder as named, made first when missing (the folders
    // above it too, as mkdir -p makes them: they are the user's own path).
    bool OpenOutputTop()
    {
        std::error_code ignored;
        fs::create_directories(FileSystemPath(outputFolderPath_), ignored);
        std::optional<OpenFolder> top =
            OpenWaiting([&] { return OpenFolder::Open(outputFolderPath_); }, outputFolderPath_, nullptr);
        if (!top)
            return false;
        outputTopIdentity_ = top->Identity();
        outputFolders_.insert(outputTopIdentity_);
        outputTop_ = Held(std::move(*top));
        return true;
    }

    // A job whose copy goes into `output` under `name`: a Failed one when
    // another file's copy of the run has that name already.
    void IntoOutput(FileJob &job, const std::shared_ptr<const OpenFolder> &output, const FileIdentity &identity,
                    const std::string &name)
    {
        job.outputFolder = output;
        job.outputSeenFree = false;
        if (job.kind == FileJob::Kind::Convert && !outputsTaken_.insert(FileKey(KeyOf(identity), name)).second) {
            job.kind = FileJob::Kind::Failed;
            job.failure = Translated("Another file of the run is copied under the same name");
        }
    }

    // The name a named folder's mirror has in the output folder: none (the
    // output folder itself) for ".", ".." and a root, which have none of their own.
    static std::string MirrorName(std::string top)
    {
        while (top.size() > 1 && top.find_last_of(PathSeparators()) == top.size() - 1)
            top.pop_back();
        std::string name(SplitPath(top).name);
        if (name == "." || name == ".." || name.find_first_of(PathSeparators()) != std::string::npos
            || (!name.empty() && name.back() == ':'))
            return {};
        return name;
    }

    // Makes or opens the mirror of a folder just entered: false when that
    // fails (the folder's line says why) or would be the folder itself.
    bool MirrorInto(WalkStep &step, const std::string &name, std::vector<WalkStep> &steps)
    {
        const std::shared_ptr<const OpenFolder> above = steps.empty() ? outputTop_ : steps.back().output;
        step.mirrorName = name;
        if (name.empty()) {
            step.output = above;
            step.outputIdentity = outputTopIdentity_;
        } else {
            const std::uint32_t permissions = step.folder->Permissions() | 0700;
            std::optional<OpenFolder> made = OpenWaiting([&] { return above->MadeSubfolder(name, permissions); },
                                                         FileAt(*above, name).Path(), &steps);
            if (!made)
                return false;
            step.outputIdentity = made->Identity();
            step.output = Held(std::move(*made));
        }
        outputFolders_.insert(step.outputIdentity);
        if (step.outputIdentity == step.identity) {
            take_(Line(step.path, FileJob::Kind::Failed, Translated("The output folder would be this folder itself")));
            return false;
        }
        return true;
    }

    // The folder's matching files in name order, then its subfolders in name
    // order, each subfolder's whole tree before the next.
    void WalkTree(const std::string &top)
    {
        std::vector<WalkStep> steps;
        std::optional<OpenFolder> opened = OpenWaiting([&] { return OpenFolder::Open(top); }, top, &steps);
        if (!opened)
            return;
        steps.push_back(Entered(std::move(*opened), steps, MirrorName(top)));
        while (!steps.empty()) {
            WalkStep &step = steps.back();
            if (step.next == step.subfolders.size()) {
                LeaveStep(steps);
                continue;
            }
            const FoundFile &subfolder = step.subfolders[step.next++];
            const std::string path = Joined(step.path, subfolder.name);
            if (subfolder.isLink && !followLinks_) {
                take_(Line(path, FileJob::Kind::Link));
                continue;
            }
            const std::shared_ptr<const OpenFolder> parent = step.folder;
            std::optional<OpenFolder> child =
                OpenWaiting([&] { return parent->Subfolder(subfolder.name, subfolder.isLink); }, path, &steps);
            if (!child)
                continue;
            const FileIdentity identity = child->Identity();
            // Only links lead back into a tree: without -L none is entered.
            if (followLinks_ && !enteredFolders_.insert(identity).second)
                continue;
            // The copies are not converted again.
            if (outputFolders_.contains(identity))
                continue;
            WalkStep entered = Entered(std::move(*child), steps, subfolder.name);
            entered.throughLink = subfolder.isLink;
            steps.push_back(std::move(entered));
            LetGoOfFoldersAbove(steps);
        }
    }

    // Reads a folder just opened, hands out its files and keeps its subfolders.
    // With -o its mirror is made first, so that the walk knows it when it
    // reads the folder's entries.
    WalkStep Entered(OpenFolder folder, std::vector<WalkStep> &steps, const std::string &mirrorName)
    {
        WalkStep step;
        step.identity = folder.Identity();
        step.path = folder.Path();
        step.folder = Held(std::move(folder));
        if (followLinks_)
            enteredFolders_.insert(step.identity);
        if (outputTop_ && !MirrorInto(step, mirrorName, steps))
            return step;
        std::optional<std::vector<FolderEntry>> read =
            Waiting<std::vector<FolderEntry>>([&] { return step.folder->Entries(); }, step.path, &steps);
        if (!read)
            return step;
        std::vector<FolderEntry> entries = std::move(*read);
        std::sort(entries.begin(), entries.end(),
                  [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
        std::vector<FoundFile> files;
        // Every entry counts for the outputs' names, hidden ones and links too.
        for (const FolderEntry &entry : entries) {
            if (entry.isHidden) {
                if (TemporaryOutput::IsTemporaryName(entry.name))
                    TemporaryOutput::RemoveLeftover(FileAt(*step.folder, entry.name));
            } else if (entry.kind == EntryKind::File && mask_.Matches(ShownName(entry.name))) {
                FoundFile file {entry.name, copiesBeside_ ? MakeOutputName(entry.name) : std::string()};
                file.outputSeenFree = !HoldsName(entries, file.outputName);
                file.isLink = entry.isLink;
                files.push_back(std::move(file));
            } else if (entry.kind == EntryKind::Folder) {
                step.subfolders.push_back({entry.name, {}, false, entry.isLink});
            }
        }
        entries = {};
        TakeFiles(step, files);
        return step;
    }

    // An output lands beside its source, so the folder's own files tell
    // which of them is the output of another.
    void TakeFiles(const WalkStep &step, const std::vector<FoundFile> &files)
    {
        std::unordered_set<std::string> outputs;
        for (const FoundFile &file : files) {
            if (copiesBeside_)
                outputs.insert(file.outputName);
        }
        const bool byKey = checkRepeats_ || !namedOutputs_.empty();
        const PathKey folderKey = byKey ? KeyOf(step.identity) : PathKey();
        const bool walkedBefore = checkRepeats_ && !files.empty() && !walkedFolders_.insert(folderKey).second;
        for (const FoundFile &file : files) {
            const std::string &name = file.name;
            FileJob job = Line(Joined(step.path, name), FileJob::Kind::Convert);
            job.outputSeenFree = file.outputSeenFree;
            job.folder = step.folder;
            job.name = name;
            job.followLink = file.isLink;
            if (file.isLink && !followLinks_)
                job.kind = FileJob::Kind::Link;
            else if (outputs.contains(name) || walkedBefore)
                job.kind = FileJob::Kind::Skip;
            else if (byKey) {
                const PathKey key = FileKey(folderKey, name);
                if (namedOutputs_.contains(key) || namedBefore_.contains(key) || TakenBefore(step, file))
                    job.kind = FileJob::Kind::Skip;
            }
            if (step.output)
                IntoOutput(job, step.output, step.outputIdentity, name);
            take_(std::move(job));
        }
    }

    // With -L, one file may be reached by several links and by its own name.
    bool TakenBefore(const WalkStep &step, const FoundFile &file)
    {
        if (!followLinks_)
            return false;
        const std::optional<FileIdentity> identity = IdentityAt(FileAt(*step.folder, file.name));
        return identity && !takenFiles_.insert(*identity).second;
    }

    // Back up from the deepest step: the folder above is opened again from
    // it when the walk had let go of it, and must be the folder it was.
    void LeaveStep(std::vector<WalkStep> &steps)
    {
        WalkStep left = std::move(steps.back());
        steps.pop_back();
        while (!steps.empty() && !steps.back().folder) {
            WalkStep &above = steps.back();
            std::optional<OpenFolder> parent = OpenWaiting([&] { return left.folder->Parent(above.identity); },
                                                           above.path, &steps);
            if (parent && outputTop_ && !above.output && !ReopenMirror(steps))
                parent.reset();
            if (parent) {
                above.folder = Held(std::move(*parent));
                return;
            }
            // Moved away meanwhile: the rest of it, and of every folder
            // above it that only it could lead back to, is not walked.
            left = std::move(steps.back());
            steps.pop_back();
        }
    }

    // The mirror of the deepest step, let go of with its folder, opened again
    // down from the output folder by the names it was made under: false, with
    // a line, when it is no longer the folder the walk made.
    bool ReopenMirror(std::vector<WalkStep> &steps)
    {
        WalkStep &step = steps.back();
        try {
            std::shared_ptr<const OpenFolder> at = outputTop_;
            for (const WalkStep &down : steps) {
                if (down.output && &down != &step)
                    at = down.output;
                else if (!down.mirrorName.empty())
                    at = Held(at->Subfolder(down.mirrorName, false));
            }
            if (at->Identity() != step.outputIdentity)
                throw EInOutError(InOutCode::PathNotFound);
            step.output = at;
            return true;
        } catch (const EInOutError &failure) {
            take_(Line(step.path, FileJob::Kind::Failed, CommandFailureText(failure)));
            return false;
        }
    }

    // Far below a folder, the walk lets go of it, so that a deep tree holds
    // few handles.
    void LetGoOfFoldersAbove(std::vector<WalkStep> &steps)
    {
        if (steps.size() > FoldersKeptOpen + 1)
            LetGoOf(steps, steps.size() - FoldersKeptOpen - 2);
    }

    // Lets go of the open folder farthest up, but the one the walk reads; false when none is left.
    bool LetGoOfAFolder(std::vector<WalkStep> *steps)
    {
        if (!steps)
            return false;
        for (std::size_t index = 0; index + 1 < steps->size(); ++index) {
            if (LetGoOf(*steps, index))
                return true;
        }
        return false;
    }

    // Only a folder the walk can open again from the one below it.
    static bool LetGoOf(std::vector<WalkStep> &steps, std::size_t index)
    {
        WalkStep &step = steps[index];
        if (!step.folder || steps[index + 1].throughLink)
            return false;
        step.folder.reset();
        step.output.reset();
        return true;
    }

    // A folder held by the walk and the jobs of its files, counted while it
    // is: by a count that the last job may let go of after the walk is over.
    std::shared_ptr<const OpenFolder> Held(OpenFolder folder)
    {
        ++*foldersHeld_;
        return {new OpenFolder(std::move(folder)), [count = foldersHeld_](const OpenFolder *held) {
                    delete held;
                    --*count;
                }};
    }

    // Opens a folder within the walk's share of the handles, waiting for the
    // jobs that hold others, or letting go of the walk's own, when there are
    // too few: a folder fails for want of handles only when nothing else holds any.
    std::optional<OpenFolder> OpenWaiting(const std::function<OpenFolder()> &open, const std::string &path,
                                          std::vector<WalkStep> *steps)
    {
        while (foldersHeld_->load() >= foldersAllowed_ && (WaitForJobs() || LetGoOfAFolder(steps))) {
        }
        return Waiting<OpenFolder>(open, path, steps);
    }

    // Does `step`, again each time it fails for want of handles and a job has
    // given some back since (or the walk could let go of one of its own);
    // any other failure, and the last one, is the folder's line.
    template <class Result>
    std::optional<Result> Waiting(const std::function<Result()> &step, const std::string &path,
                                  std::vector<WalkStep> *steps)
    {
        for (;;) {
            try {
                return step();
            } catch (const EInOutError &failure) {
                if (failure.Is(InOutCode::TooManyOpenFiles) && (WaitForJobs() || LetGoOfAFolder(steps)))
                    continue;
                take_(Line(path, FileJob::Kind::Failed, CommandFailureText(failure)));
                return std::nullopt;
            }
        }
    }

    bool WaitForJobs() const { return waitForJobs_ && waitForJobs_(); }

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
            && (followLinks_ ? fs::is_regular_file(FileSystemPath(path), failed)
                             : fs::is_regular_file(fs::symlink_status(FileSystemPath(path), failed)));
    }

    // Whether the walk of `folder` gives `path`: a visible regular file whose
    // name matches the mask, in a folder that is `folder` itself or lies
    // below it through visible folders. Folders are told apart as the walk
    // tells them, by their identity, however the paths spell them: the walk
    // goes down through the folders themselves, not through links, so it is
    // the chain of folders the file's folder really lies in that counts.
    bool IsFoundBy(const std::string &path, const std::string &folder) const
    {
        const std::string name(SplitPath(path).name);
        if (!IsFoundIn(path, name))
            return false;
        const std::optional<FileIdentity> walked = IdentityOf(folder.empty() ? "." : folder);
        std::error_code failed;
        const fs::path real = fs::canonical(FileSystemPath(FolderOf(path)), failed);
        if (!walked || failed)
            return false;
        for (fs::path at = real;; at = at.parent_path()) {
            const std::optional<FileIdentity> identity = IdentityOf(NameOf(at));
            if (identity && *identity == *walked)
                return true;
            const std::string step = NameOf(at.filename());
            if (at == at.parent_path() || (!step.empty() && step.front() == '.'))
                return false;
        }
    }

    const std::vector<std::string> &paths_;
    NameMask mask_;
    const bool followLinks_;
    const std::function<void(FileJob)> &take_;
    const std::function<bool()> &waitForJobs_;
    const bool checkRepeats_;                      // only several paths, or links, can give a file twice
    const int foldersAllowed_;                     // open at once, by the walk and the jobs
    const std::shared_ptr<std::atomic<int>> foldersHeld_ = std::make_shared<std::atomic<int>>(0); // on the workers too
    const std::string outputFolderPath_;           // -o as given; empty without
    const bool copiesBeside_;
    std::shared_ptr<const OpenFolder> outputTop_;  // -o's folder, held for the whole walk
    FileIdentity outputTopIdentity_;
    std::unordered_set<FileIdentity> outputFolders_; // every output folder made or opened
    std::unordered_set<PathKey> outputsTaken_;     // with -o: each copy's folder and name
    std::vector<bool> isFolder_;
    std::unordered_set<PathKey> namedOutputs_;     // the outputs of the files named
    std::unordered_set<PathKey> namedBefore_;      // the files named so far
    std::unordered_set<PathKey> walkedFolders_;    // with several paths: the folders whose files were taken
    std::unordered_set<FileIdentity> enteredFolders_; // with -L: every folder entered
    std::unordered_set<FileIdentity> takenFiles_;     // with -L: every file taken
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
              const std::function<void(FileJob)> &take, const std::function<bool()> &waitForJobs)
{
    FolderWalk(paths, options, take, waitForJobs).Run();
}

} // namespace kirilon::cli
