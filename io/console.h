#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kirilon {

// What the command needs of the operating system around its standard streams;
// the posix_ and win_ files implement it. Failures raise EInOutError.

// The command's arguments as UTF-8, the program's name first: argv as it is
// on Linux; on Windows the wide command line, since argv there holds the
// arguments in the ANSI code page, which loses every letter it does not have;
// there Windows' "/?" is taken as "--help".
std::vector<std::string> CommandLineArguments(int argc, char **argv);

// Standard output and error carry the bytes the command writes, "\n" ending
// each line on every platform (Windows' C runtime would add "\r").
void PrepareStandardStreams() noexcept;

enum class StandardStream { Input, Output, Error };

bool IsTerminal(StandardStream stream) noexcept;

// Text for the user (UTF-8) on standard output or error. A Windows console
// gets it as UTF-16 through the console's own text output, so that every
// letter reads right whatever the console's code page; a file, a pipe or a
// Linux terminal gets the bytes.
// False when not all of it could be written (errno tells why, for a file or
// a pipe).
bool WriteText(std::FILE *stream, std::string_view text);

// The width of the terminal on standard error in columns, 0 when unknown.
int TerminalColumns() noexcept;

// Writing to a closed pipe fails the write instead of ending the process, so
// that files being converted are finished when a reader of the lines leaves.
void KeepRunningOnClosedPipe() noexcept;

// Standard input and output as byte streams, for the filter. A read returns 0
// at the end of the input; a write writes every byte or raises.
std::size_t ReadStandardInput(std::span<std::uint8_t> buffer);
void WriteStandardOutput(std::span<const std::uint8_t> data);

// The failure's text for a write of the C library to standard output that
// failed with `error` (an errno): "Disk full" for a full disk, as a file's.
std::string StandardOutputFailureText(int error);

} // namespace kirilon
