#pragma once

#include "platform_file.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kirilon {

// What a caller knows of the output's name before the output is made.
enum class OutputNameSeen {
    Unknown,
    // A read of the output's folder a moment ago found nothing under that
    // name (the command's walk does): the output is made without a look
    // there first. What has taken the name since is found when the copy is
    // to take it, and looked at then as it would have been now.
    Free,
};

// An output written whole or not at all: a new hidden file in the output's
// folder that takes the output's name only once the caller has completed it.
// Until then an existing output stays exactly as it was, and a run that fails
// or is interrupted leaves nothing behind.
class TemporaryOutput {
public:
    // Looks at what holds the output's name, without following a link there:
    // a symbolic link (dangling or not) fails with 5 "File access denied", as
    // does a file that its owner may not write (read-only or immutable: that
    // stops everyone, root too), and anything that is no regular file fails
    // with NotARegularFile; none of them is touched. Then creates the
    // temporary file beside it, exclusively and never through a link, with
    // the permission bits of the output it will replace (and its owner and
    // group where the process may set them), or `newPermissions` under the
    // umask when there is none yet. `whenTaken` is called first when
    // anything holds the output's name (it may refuse it by throwing); when
    // nothing does, one look has told so, and nothing else is asked.
    //
    // With OutputNameSeen::Free, where the system makes files without a name,
    // there is no look: the file is made at once, and the look, `whenTaken`
    // and the refusals above come in Commit, should anything hold the name
    // by then. `whenTaken` must then stay callable until Commit.
    //
    // A named temporary file is locked while its run lives (see
    // RemoveLeftover), so that what a killed run left can be told from the
    // file of a run under way.
    explicit TemporaryOutput(const FileAt &output, const std::function<void()> &whenTaken = {},
                             OutputNameSeen seen = OutputNameSeen::Unknown,
                             std::uint32_t newPermissions = PlatformFile::UsualPermissions);

    // Removes the temporary file unless it has taken the output's name.
    ~TemporaryOutput();
    TemporaryOutput(const TemporaryOutput &) = delete;
    TemporaryOutput &operator=(const TemporaryOutput &) = delete;

    // The temporary file, open for reading and writing; handed out once.
    PlatformFile TakeFile();

    // Fails once the process is being interrupted (every temporary file is
    // removed then), so that a run stops at its next block.
    void ThrowIfAbandoned() const;

    // Gives the temporary file, closed by the caller, the output's name: the
    // output is replaced in one step. A link planted there meanwhile is
    // replaced itself, never followed (refused, for an output made without
    // a look).
    void Commit();

    // The file the commit replaces stays, under `name` in the same folder:
    // given that name by a hard link made just before the commit, so that
    // the name is never without a file and the kept file is the very one
    // replaced. Whatever held `name` is replaced itself, a link there too,
    // never written through.
    void KeepReplacedAs(const std::string &name) { keptAs_ = name; }

    const std::string &TemporaryPath() const noexcept { return temporaryPath_; }

    // The hidden name beside `outputPath` for the `attempt`-th try:
    // "folder/.NAME.kirilon-XXXXXXXX", NAME shortened so that the whole file
    // name stays within what file systems take.
    static std::string TemporaryNameFor(const std::string &outputPath, unsigned long long attempt);

    // Whether `name` has the form of a temporary file's name.
    static bool IsTemporaryName(const std::string &name);

    // Removes the temporary file `file` (one whose name IsTemporaryName)
    // that a run killed before it could remove it has left: one that no
    // running process holds locked, and that has not changed for a while
    // (so that a file just made, before its lock, is left to its run).
    // Whether it was removed; a failure to look at it is no removal.
    static bool RemoveLeftover(const FileAt &file) noexcept;

private:
    void Create(const std::function<void()> &whenTaken, OutputNameSeen seen);
    // Links what holds the output's name under keptAs_, when asked to.
    void KeepReplaced() const;
    std::optional<std::string> keptAs_;

    // Where the system makes files without a name (Linux's O_TMPFILE), a new
    // output is one of them until it is linked under the output's name: one
    // step, and nothing at all is left behind if the run never gets there.
    // This is a second handle on it, since closing the last one would end it.
    bool CreateUnnamed();
    void LinkUnnamed();
    std::intptr_t unnamed_ = -1;
    bool lookAtCommit_ = false;         // made without a look at the output's name
    std::function<void()> whenTaken_;   // called then, if anything holds it

    std::uint32_t newPermissions_;
    FileAt output_;
    std::string outputPath_;            // what the output is shown as
    std::optional<FileAt> temporary_;   // the named temporary file, once made
    std::string temporaryPath_;
    std::optional<PlatformFile> file_;
    bool committed_ = false;
};

} // namespace kirilon
