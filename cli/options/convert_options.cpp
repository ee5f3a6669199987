#include "cli/options/convert_options.h"

#include "io/console.h"
#include "cli/options/exit_status.h"
#include "kirilon_version.h"
#include "text/name_mask.h"
#include "text/terminal_text.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <thread>

namespace kirilon::cli {

namespace {

constexpr const char *ProgramName = "kirilon-convert";

// More threads than this only add open files, not speed.
constexpr unsigned MaxJobs = 256;

unsigned ProcessorCount()
{
    const unsigned count = std::thread::hardware_concurrency();
    return std::clamp(count, 1u, MaxJobs);
}

// The spellings --to takes, letter case ignored.
std::optional<OutputEncoding> EncodingNamed(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "utf-8" || name == "utf8")
        return OutputEncoding::Utf8;
    if (name == "cp1251" || name == "1251" || name == "windows-1251" || name == "cp-1251")
        return OutputEncoding::Cp1251;
    return std::nullopt;
}

void DeclareOptions(CLI::App &app, ConvertOptions &options, bool &keepSpaces, std::string &encodingName)
{
    // Unknown options are left over rather than refused by CLI11, whose
    // complaint about a missing PATH would otherwise hide them.
    app.allow_extras();
    app.add_option("PATH", options.paths,
                   "A file to convert, a folder to walk (with -r), or - alone to convert standard input to "
                   "standard output")
        ->required()
        ->type_name("");
    app.add_flag("-r,--recursive", options.recursive,
                 "Convert every file that matches the mask under each folder PATH, subfolders included");
    app.add_option("--mask", options.mask,
                   "File-name patterns for -r, separated by ';': * any characters, ? one; letter case ignored")
        ->type_name("PATTERNS")
        ->capture_default_str();
    app.add_flag("-k,--keep-spaces", keepSpaces,
                 "Keep every space; by default each run of spaces is written as one space");
    app.add_option("-j,--jobs", options.jobs, "Files converted at the same time (default: the processor count)")
        ->type_name("N")
        ->check(CLI::Range(1u, MaxJobs).description(""));
    app.add_flag("-q,--quiet", options.quiet, "Print failures only");
    app.add_option("--to", encodingName,
                   "The output's encoding: cp1251 (Windows Cyrillic, the default) or utf-8")
        ->type_name("ENCODING");
    app.add_flag("--check", options.check,
                 "Write nothing: print each file's verdict (code page 866, 1251, KOI8-R, UTF-8, ISO-8859-5, "
                 "MacCyrillic, IBM855, UTF-16, UTF-32, binary, not Cyrillic text or none to go by)");
    app.add_flag("--force", options.force,
                 "Convert every file, also one that looks like another code page, binary or not Cyrillic text");
    app.set_version_flag("--version", std::string(ProgramName) + " " + KirilonVersion,
                         "Print the version and exit");
    app.footer("Each file is judged before it is converted: one that looks like code page 1251, KOI8-R, "
               "UTF-8, ISO-8859-5, MacCyrillic, IBM855, UTF-16 or UTF-32, a binary file (a program, an "
               "archive, a picture) or text in no Cyrillic code page is not converted (unless --force) and "
               "counted as not in code page 866.\n\n"
               "Exit status: 0 when every file was converted, 1 when any failed (the others are still "
               "converted), 2 for a usage error (nothing is converted). A file left as not in code page 866 "
               "is no failure.");
}

std::string UnknownOption(const std::string &option)
{
    return "unknown option: " + option;
}

// What the command line gets wrong that CLI11 lets pass: an unknown option
// (named, so that a typing error shows), a mask without a pattern.
std::optional<std::string> CommandLineFault(const CLI::App &app, const ConvertOptions &options)
{
    const std::vector<std::string> unknown = app.remaining();
    if (!unknown.empty())
        return UnknownOption(unknown.front());
    if (NameMask(options.mask).IsEmpty())
        return "--mask: no file-name pattern in '" + options.mask + "'";
    return std::nullopt;
}

} // namespace

void ReportUsageError(const std::string &message)
{
    // The message may hold a path or a mask as given: escaped for a terminal.
    const std::string shown = IsTerminal(StandardStream::Error) ? EscapedForTerminal(message) : message;
    const std::string program = ProgramName;
    WriteText(stderr, program + ": " + shown + "\nUsage: " + program + " [OPTIONS] PATH...\nTry '" + program
                          + " --help' for more information.\n");
}

ParsedCommandLine ParseCommandLine(int argc, const char *const *argv)
{
    ParsedCommandLine parsed;
    parsed.options.jobs = ProcessorCount();
    CLI::App app("Converts DOS Cyrillic (code page 866) text files to Windows Cyrillic (code page 1251) or UTF-8. "
                 "Each FILE gets a converted copy beside it, FILE_c.EXT.",
                 ProgramName);
    bool keepSpaces = false;
    std::string encodingName;
    DeclareOptions(app, parsed.options, keepSpaces, encodingName);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &answer) {
        parsed.exitStatus = app.exit(answer);
        return parsed;
    } catch (const CLI::CallForVersion &answer) {
        parsed.exitStatus = app.exit(answer);
        return parsed;
    } catch (const CLI::ParseError &failure) {
        // An unknown option is named before a missing PATH is complained of.
        const auto unknown = app.remaining();
        ReportUsageError(unknown.empty() ? failure.what() : UnknownOption(unknown.front()));
        parsed.exitStatus = ExitStatus::UsageError;
        return parsed;
    }
    parsed.options.conversion.collapseSpaces = !keepSpaces;
    if (const std::optional<std::string> fault = CommandLineFault(app, parsed.options)) {
        ReportUsageError(*fault);
        parsed.exitStatus = ExitStatus::UsageError;
        return parsed;
    }
    if (app.count("--to") > 0) {
        const std::optional<OutputEncoding> encoding = EncodingNamed(encodingName);
        if (!encoding) {
            ReportUsageError("--to: unknown encoding " + encodingName + "; cp1251 or utf-8");
            parsed.exitStatus = ExitStatus::UsageError;
            return parsed;
        }
        parsed.options.conversion.encoding = *encoding;
    }
    const auto &paths = parsed.options.paths;
    if (paths.size() > 1 && std::find(paths.begin(), paths.end(), "-") != paths.end()) {
        ReportUsageError("- (standard input) must be the only PATH");
        parsed.exitStatus = ExitStatus::UsageError;
    }
    return parsed;
}

} // namespace kirilon::cli
