#pragma once

#include "in_out_error.h"
#include "open_folder.h"

#include <string>

namespace kirilon {

// The step an errno comes from, where a step gives an errno a meaning of its own.
enum class FileStep {
    Any,
    OpenSource,   // ENXIO: a socket or a device without a driver, no regular file
    OpenOutput,   // EISDIR: a folder holds the output's name, "access denied";
                  // ELOOP: a link at the output's name (opened without following it), the same
    Write,
};

// Maps a POSIX errno of an operation on `path` onto the code an EInOutError carries.
// ENOENT is "file not found" (2) when the folder of `path` exists and "path not
// found" (3) when it does not; ENOTDIR, ENAMETOOLONG and ELOOP (a loop of links
// in the folder part) are 3; EMFILE/ENFILE 4; EACCES/EPERM/EROFS 5;
// a full disk or quota (ENOSPC, EDQUOT) is "disk full" (101) at every step, the
// creation of a file included. Every other errno is passed on as it is.
int InOutCodeFromErrno(int error, const std::string &path, FileStep step = FileStep::Any);

// The same for a failed write.
int InOutCodeFromWriteErrno(int error, const std::string &path);

// The EInOutError for an errno of an operation on `path` (of a write with
// the second). An errno passed on unchanged that happens to equal a code with
// a text of its own (EIO is 5, the code of "access denied") is reported as
// "I/O error N", not with that text.
EInOutError InOutErrorFromErrno(int error, const std::string &path, FileStep step = FileStep::Any);
EInOutError InOutErrorFromWriteErrno(int error, const std::string &path);

// The same for an operation on a file in a folder held open.
EInOutError InOutErrorAt(int error, const FileAt &file, FileStep step = FileStep::Any);

// The descriptor the *at calls take for `file`: its folder's, or the
// current directory's for a path.
int FolderDescriptorOf(const FileAt &file) noexcept;

} // namespace kirilon
