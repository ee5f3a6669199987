#pragma once

namespace kirilon {

// Fails with EInOutError 4 "Too many open files" when the process cannot open
// `count` more files at this moment (a low descriptor limit), so that a
// program that needs them can say so before it starts; nothing stays open.
// Windows sets no such small limit: there it always passes.
void CheckHandlesLeft(int count);

} // namespace kirilon

namespace kirilon {

// How many files the process may have open at once (its descriptor limit on
// Linux); a large number where the system sets no small limit.
int OpenFilesAllowed() noexcept;

} // namespace kirilon
