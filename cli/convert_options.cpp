/*
 * Turns the command line into options, or into an exit status when the program should end at once.
 * The option table is bound straight to the fields of the result, so parsing fills them in place,
 * and what a field held before stays when its option is not given. Help, version and usage errors
 * print their text here and set the exit status, which the caller must look at before it uses the
 * options.
 */
#include "convert_options.h"

#include "console.h"
#include "exit_status.h"
#include "kirilon_version.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace kirilon::cli {

namespace {

constexpr const char *ProgramName = "kirilon-convert";

// More threads than this only add open files, not speed.
constexpr unsigned MaxJobs = 256;

unsigned ProcessorCount()
{
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1, and
    // turns 300 into 256.
    const unsigned count = std::thread::hardware_concurrency();
    return std::clamp(count, 1u, MaxJobs);
}

void DeclareOptions(CLI::App &app, ConvertOptions &options)
{
    app.add_option("PATH", options.paths,
                   "A file to convert, a folder to walk (with -r), or - alone to convert standard input to "
                   "standard output")
        ->required()
        ->type_name("");
    app.add_flag("-r,--recursive", options.recursive,
                 "Convert every file that matches the mask under each folder PATH, subfolders included");
    // The default shown in the help is read from options.mask during this call, so the field must
    // hold it by then.
    app.add_option("--mask", options.mask,
                   "File-name patterns for -r, separated by ';': * any characters, ? one; letter case ignored")
        ->type_name("PATTERNS")
        ->capture_default_str();
    app.add_flag("-k,--keep-spaces", options.keepSpaces,
                 "Keep every space; by default each run of spaces is written as one space");
    app.add_option("-j,--jobs", options.jobs, "Files converted at the same time (default: the processor count)")
        ->type_name("N")
        ->check(CLI::Range(1u, MaxJobs).description(""));
    app.add_flag("-q,--quiet", options.quiet, "Print failures only");
    app.set_version_flag("--version", std::string(ProgramName) + " " + KirilonVersion,
                         "Print the version and exit");
    app.footer("Exit status: 0 when every file was converted, 1 when any failed (the others are still "
               "converted), 2 for a usage error (nothing is converted).");
}

} // namespace

void ReportUsageError(const std::string &message)
{
    const std::string program = ProgramName;
    WriteText(stderr, program + ": " + message + "\nUsage: " + program + " [OPTIONS] PATH...\nTry '" + program
                          + " --help' for more information.\n");
}

ParsedCommandLine ParseCommandLine(int argc, const char *const *argv)
{
    ParsedCommandLine parsed;
    // Set before parsing, which overwrites it only when -j is given.
    parsed.options.jobs = ProcessorCount();
    CLI::App app("Converts DOS Cyrillic (code page 866) text files to Windows Cyrillic (code page 1251). "
                 "Each FILE gets a converted copy beside it, FILE_c.EXT.",
                 ProgramName);
    DeclareOptions(app, parsed.options);
    // CallForHelp and CallForVersion derive from ParseError, so their handlers must come first;
    // otherwise a request for help would be reported as a usage error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &answer) {
        parsed.exitStatus = app.exit(answer);
        return parsed;
    } catch (const CLI::CallForVersion &answer) {
        parsed.exitStatus = app.exit(answer);
        return parsed;
    } catch (const CLI::ParseError &failure) {
        ReportUsageError(failure.what());
        parsed.exitStatus = ExitStatus::UsageError;
        return parsed;
    }
    const auto &paths = parsed.options.paths;
    // A single - passes, while - together with a.txt makes two paths and ends as a usage error.
    if (paths.size() > 1 && std::find(paths.begin(), paths.end(), "-") != paths.end()) {
        ReportUsageError("- (standard input) must be the only PATH");
        parsed.exitStatus = ExitStatus::UsageError;
    }
    return parsed;
}

} // namespace kirilon::cli
