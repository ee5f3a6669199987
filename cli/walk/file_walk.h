#pragma once

#include <cstdint>
#include <functional>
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
    };
    std::string path;          // as named, or a folder as named, "/" and the raw names found
    Kind kind = Kind::Convert;
    std::string failure;
    // Found in a folder that held nothing under its output's name when the
    // walk read it (a name byte for byte the same): the run need not look there.
    bool outputSeenFree = false;
};

struct WalkOptions {
    bool recursive = false;
    std::string mask;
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
// entries are left out, links are followed to regular files only (a link to a
// folder is not entered, so the walk cannot loop), and anything else is passed
// over. A file whose path is the output path of another file of the run, or
// that was named or found before (by this path or by one that leads to the
// same name in the same folder, "d/A.PRN" and "l/A.PRN" with "l" a link to
// "d"), is a Skip, so that no run reads a file another run is writing, no two
// runs write one output, and a second run makes no A_c_c.
void WalkJobs(const std::vector<std::string> &paths, const WalkOptions &options,
              const std::function<void(FileJob)> &take);

} // namespace kirilon::cli
