#pragma once

#include <cstdint>
#include "io/open_folder.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kirilon::cli {

// One line of the run's work, in the order the files were named or found.
struct FileJob {
    enum class Kind {
        Convert,  // run ConvertFile on `path`
        Skip,     // the output of another file of the run, or named twice
        Failed,   // a folder that could not be read: `failure` says why
        Link,     // a symbolic link met inside a tree, not followed
    };
    std::string path;          // as named, or a folder as named, "/" and the raw names found
    Kind kind = Kind::Convert;
    std::string failure;
    // Found in a folder that held nothing under its output's name when the
    // walk read it (a name byte for byte the same): the run need not look there.
    bool outputSeenFree = false;
    // Found in a folder: the folder, held open for the job, and the name in
    // it that the job opens (`path` is then only what is shown). None for a
    // file named.
    std::shared_ptr<const OpenFolder> folder;
    std::string name;
    bool followLink = false;   // the name is a link, followed with -L
    // With -o: the folder, held open, its copy goes into under `name` (the
    // file's own name when it was named).
    std::shared_ptr<const OpenFolder> outputFolder;
};

struct WalkOptions {
    bool recursive = false;
    std::string mask;
    // -L: links met inside a tree are followed too, each file and folder
    // they lead to taken once.
    bool followLinks = false;
    // -o: the copies go into this folder (made when missing), each named
    // folder's tree mirrored beneath it; empty: no such folder.
    std::string outputFolder;
    // Each copy is NAME_c.EXT beside its source (neither -o nor -i), so that
    // such a name may be another file's output.
    bool copiesBeside = true;
};

// A folder named without -r: nothing has been converted yet.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises UsageError for a folder named without -r, before anything runs.
void CheckPaths(const std::vector<std::string> &paths, const WalkOptions &options);

// Hands every file the paths name or hold to `take`, in order, while it walks:
// a folder's files as soon as the folder has been read, so that they can run
// while the walk goes on, and only one folder's names are held at a time
// (besides the paths named). A file named is converted whatever its name; a
// folder (with -r) gives the files under it whose shown names match the mask,
// in byte order of their names, then its subfolders in the same order: hidden
// entries are left out, and anything but files and folders is passed over.
// Each folder is held open while it is read and while the jobs of its files
// run, and every name is opened in the folder that holds it, never by a path
// from the top: a folder swapped for a link meanwhile is not followed, and a
// tree may be deeper than a path can be long. A symbolic link met inside a
// tree (to a matching file, or to a folder) is a Link, not followed, unless
// options.followLinks: then what it leads to is taken, a file or folder
// reached twice only once. A folder named is followed as named. A file whose
// path is the output path of another file of the run, or that was named or
// found before (by this path or by one that leads to the same name in the
// same folder, "d/A.PRN" and "l/A.PRN" with "l" a link to "d"), is a Skip,
// so that no run reads a file another run is writing, no two runs write one
// output, and a second run makes no A_c_c.
//
// With an output folder, the copy of a file named goes into it, and a named
// folder's tree is mirrored into the subfolder of its name there (into the
// output folder itself for ".", ".." or a root), each folder made as the walk
// enters the one it mirrors, in the folder above it and never through a link.
// The walk enters no folder it has made or opened as an output folder
// (told by identity, however it is reached), so that no copy is converted
// again; a folder whose mirror would be itself fails, and so does a second
// file of the run whose copy would take the same name.
//
// The walk holds few folders open at once, within the process's limit; when
// it is short of handles, it calls `waitForJobs` (which tells whether any job
// was left to wait for) and tries again, so that a low limit slows the run
// down, and fails a folder only when no job holds any.
void WalkJobs(const std::vector<std::string> &paths, const WalkOptions &options,
              const std::function<void(FileJob)> &take, const std::function<bool()> &waitForJobs = {});

} // namespace kirilon::cli
