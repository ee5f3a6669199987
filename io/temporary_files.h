#pragma once

#include "open_folder.h"

#include <functional>
#include <string>

namespace kirilon {

// The hidden temporary files the process is writing at this moment, so that
// an interruption can remove every one of them (a file in a folder held open
// is listed by that folder, which its run holds until the file is gone), and so that none takes the
// name of its output after that. Safe to call from any thread.
class TemporaryFiles {
public:
    // Lists a temporary file just created. False when the files have been
    // abandoned already: the caller removes its file itself.
    static bool Add(const FileAt &file);

    // Takes a file off the list: it has been removed, or has its final name.
    static void Forget(const FileAt &file) noexcept;

    // Runs `rename` (which gives the file at `path` its final name) unless the
    // files have been abandoned; the two never overlap, so that after
    // AbandonAll no output changes. Returns whether it ran; takes the file
    // off the list when it did.
    static bool RenameUnlessAbandoned(const FileAt &file, const std::function<void()> &rename);

    // Removes every listed file and refuses any file and rename from then on.
    static void AbandonAll() noexcept;
    static bool Abandoned() noexcept;
};

} // namespace kirilon
