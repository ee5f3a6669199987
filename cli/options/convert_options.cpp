/*
 * Turns the command line into ConvertOptions, or into an exit status when help, the version or a
 * fault ends the run. ParseCommandLine first takes the -i suffix out of the arguments, then lets
 * CLI11 fill the options through references, then checks how they combine and looks up the names
 * given to --to, --eol and --from. Those names wait in OptionTexts between the parse and the
 * lookup. Faults go through ReportUsageError, and only the first one found is told.
 */
#include "cli/options/convert_options.h"

#include "io/console.h"
#include "cli/options/exit_status.h"
#include "cli/options/help_formatter.h"
#include "cli/translation/outside_texts.h"
#include "cli/translation/translation.h"
#include "conversion/kernel_table.h"
#include "kirilon_version.h"
#include "text/name_mask.h"
#include "text/terminal_text.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string_view>
#include <vector>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

namespace kirilon::cli {

namespace {

constexpr const char *ProgramName = "kirilon-convert";

// More threads than this only add open files, not speed.
constexpr unsigned MaxJobs = 256;

unsigned ProcessorCount()
{
    // hardware_concurrency returns 0 when the count is unknown. The clamp makes that 1, and keeps
    // the default within the range that -j accepts.
    const unsigned count = std::thread::hardware_concurrency();
    return std::clamp(count, 1u, MaxJobs);
}

std::string LowerCase(std::string name)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// The spellings --from and --to take, letter case ignored.
std::optional<CodePage> CodePageNamed(const std::string &given)
{
    // Only letter case is evened out, so "KOI8-R" matches but a spelling with stray spaces does
    // not. "auto" is no code page and is handled by ParseCommandLine before it gets here.
    const std::string name = LowerCase(given);
    if (name == "utf-8" || name == "utf8")
        return CodePage::Utf8;
    if (name == "cp1251" || name == "1251" || name == "windows-1251" || name == "cp-1251")
        return CodePage::Cp1251;
    if (name == "cp866" || name == "866" || name == "ibm866" || name == "cp-866")
        return CodePage::Cp866;
    if (name == "koi8-r" || name == "koi8r")
        return CodePage::Koi8R;
    if (name == "iso-8859-5" || name == "iso8859-5")
        return CodePage::Iso8859_5;
    if (name == "mac-cyrillic" || name == "maccyrillic")
        return CodePage::MacCyrillic;
    if (name == "ibm855" || name == "cp855" || name == "855")
        return CodePage::Ibm855;
    // An empty result is what NamedValue turns into the usage error.
    return std::nullopt;
}

// --help in the user's language, the help flag's own line too.
void TranslateHelpWords(CLI::App &app)
{
    app.formatter(std::make_shared<HelpFormatter>());
    // CLI11 copies these defaults into an option when the option is added, so the group has to be
    // set before DeclareOptions runs.
    app.option_defaults()->group(Translated("Options"));
    app.set_help_flag("-h,--help", Translated("Print this help message and exit"));
}

std::optional<OutputEncoding> EncodingNamed(const std::string &name)
{
    // --to shares the spellings of --from but accepts only three of the code pages. An unknown
    // name is replaced by Koi8R merely to reach the default branch, so "koi8-r" and "abc" both
    // come out empty. A code page added as an output needs its own case here.
    switch (CodePageNamed(name).value_or(CodePage::Koi8R)) {
    case CodePage::Utf8: return OutputEncoding::Utf8;
    case CodePage::Cp1251: return OutputEncoding::Cp1251;
    case CodePage::Cp866: return OutputEncoding::Cp866;
    default: return std::nullopt;
    }
}

// The spellings --eol takes, letter case ignored.
std::optional<LineEnds> LineEndsNamed(const std::string &given)
{
    const std::string name = LowerCase(given);
    if (name == "lf" || name == "unix")
        return LineEnds::Lf;
    if (name == "crlf" || name == "dos")
        return LineEnds::Crlf;
    return std::nullopt;
}

std::string VersionText()
{
    // Built each time the options are declared, not only when --version is given.
    return std::string(ProgramName) + " " + KirilonVersion + "\nkernels: " + BestKernelLevelName();
}

// Sets `value` to what `name`, given to `option` (if it was), stands for, or
// gives the usage error that says what the option takes: `unknown`, with a
// %s for the name.
template <class Value, class Named>
std::optional<std::string> NamedValue(const CLI::App &app, const std::string &option, const char *unknown,
                                      const std::string &name, const Named &named, Value &value)
{
    // The count tells an option that was given from one left out. When it was left out, `value`
    // keeps the default it already had.
    if (app.count(option) == 0)
        return std::nullopt;
    // `named` has to return an optional of exactly the type of `value`. On an unknown name `value`
    // is left unchanged.
    const std::optional<Value> found = named(name);
    if (!found)
        return Filled(unknown, {name});
    value = *found;
    return std::nullopt;
}

// What the command line says besides the options' own fields, taken apart
// after the parse.
struct OptionTexts {
    // The opposite of the conversion's collapseSpaces, which ParseCommandLine sets from it after
    // the parse.
    bool keepSpaces = false;
    // The three names are kept as typed, so that a usage error can quote them in the user's own
    // spelling.
    std::string encodingName;
    std::string sourceName;
    std::string lineEndsName;
};

// CLI11 keeps references to the fields bound here and writes to them during the parse, so
// `options` and `texts` must both outlive it. A default shown or kept must be in its field before
// this call. An option added here that takes a separate value must also be listed in
// TakesNextArgument.
void DeclareOptions(CLI::App &app, ConvertOptions &options, OptionTexts &texts)
{
    // Unknown options are left over rather than refused by CLI11, whose
    // complaint about a missing PATH would otherwise hide them.
    app.allow_extras();
    // PATH is required, so a command line without one ends as a ParseError.
    app.add_option(Translated("PATH"), options.paths,
                   Translated("A file to convert, a folder to walk (with -r), or - alone to convert standard input to "
                              "standard output"))
        ->required()
        ->type_name("");
    app.add_flag("-r,--recursive", options.recursive,
                 Translated("Convert every file that matches the mask under each folder PATH, subfolders included"));
    app.add_flag("-L,--follow", options.followLinks,
                 Translated("With -r, follow symbolic links met inside the folders too (each file or folder they lead "
                            "to is converted once); without it they are reported and left"));
    // capture_default_str reads the mask's present value for the help text, which is why the
    // default has to be in place already.
    app.add_option("--mask", options.mask,
                   Translated("File-name patterns for -r, separated by ';': * any characters, ? one; letter case ignored"))
        ->type_name(Translated("PATTERNS"))
        ->capture_default_str();
    app.add_flag("-k,--keep-spaces", texts.keepSpaces,
                 Translated("Keep every space; by default each run of spaces is written as one space"));
    // The range check refuses -j 0 and -j 257 during the parse. The empty description keeps the
    // range itself out of the help text.
    app.add_option("-j,--jobs", options.jobs, Translated("Files converted at the same time (default: the processor count)"))
        ->type_name(Translated("N"))
        ->check(CLI::Range(1u, MaxJobs).description(""));
    app.add_flag("-q,--quiet", options.quiet, Translated("Print failures only"));
    app.add_option("--from", texts.sourceName,
                   Translated("What the files are read as: 866 (DOS Cyrillic, the default), koi8-r, 1251, iso-8859-5, "
                              "mac-cyrillic, ibm855, utf-8, or auto (each file as the code page its verdict names)"))
        ->type_name(Translated("CODEPAGE"));
    app.add_option("--to", texts.encodingName,
                   Translated("The output's encoding: cp1251 (Windows Cyrillic, the default), utf-8 or 866"))
        ->type_name(Translated("ENCODING"));
    app.add_flag("--check", options.check,
                 Translated("Write nothing: print each file's verdict (code page 866, 1251, KOI8-R, UTF-8, ISO-8859-5, "
                            "MacCyrillic, IBM855, UTF-16, UTF-32, binary, not Cyrillic text or none to go by)"));
    app.add_flag("--force", options.force,
                 Translated("Convert every file, also one that looks like another code page, binary or not Cyrillic "
                            "text"));
    app.add_option("--eol", texts.lineEndsName,
                   Translated("The output's line ends: lf (each CR LF written as LF) or crlf (each LF alone written "
                              "as CR LF); by default as stored. A CR alone is kept"))
        ->type_name("lf|crlf");
    app.add_flag("--bom", options.conversion.byteOrderMark,
                 Translated("Start each UTF-8 output with a byte-order mark (spreadsheets need one to read UTF-8); "
                            "only with --to utf-8"));
    app.add_flag("-p,--preserve", options.preserve,
                 Translated("Give each copy its source's modification and access times"));
    app.add_option("-o,--output-dir", options.outputFolder,
                   Translated("Write the copies into DIR under their sources' own names (no _c), each folder PATH's "
                              "tree beneath DIR/ITS-NAME as cp -r lays it out; DIR and its folders are made as needed"))
        ->type_name(Translated("DIR"));
    // CLI11 knows this as a plain flag without a value. WithoutKeptSuffix has already removed any
    // suffix by the time the arguments are parsed.
    app.add_flag("-i,--in-place", options.inPlace,
                 Translated("Replace each file with its converted text, keeping its mode, owner and dates; "
                            "-iSUFFIX or --in-place=SUFFIX keeps the original as NAME.EXTSUFFIX"));
    app.set_version_flag("-V,--version", VersionText(),
                         Translated("Print the version and the kernels' instruction level, and exit"));
    app.footer(std::string(Translated("Each file is judged before it is converted: one that looks like code page 1251, "
                                      "KOI8-R, UTF-8, ISO-8859-5, MacCyrillic, IBM855, UTF-16 or UTF-32, a binary "
                                      "file (a program, an archive, a picture) or text in no Cyrillic code page is not "
                                      "converted (unless --force) and counted as not in code page 866."))
               + "\n\n"
               + Translated("A character the output's code page lacks: in 1251 output one that code page 866 has is "
                            "written as its 866 byte (box drawing); any other fails the file, naming the character and "
                            "its byte offset, and nothing is written. A UTF-8 source loses its byte-order mark; invalid "
                            "UTF-8 fails the file. KIRILON_CPU_LEVEL=sse2, ssse3 or avx2 caps the kernels' instruction "
                            "level.")
               + "\n\n"
               + Translated("Exit status: 0 when every file was converted, 1 when any failed (the others are still "
                            "converted), 2 for a usage error (nothing is converted), 141 when the reader of standard "
                            "output has gone (as for a program a closed pipe ends: the run stops at once, copies not "
                            "yet complete are not written). A file left as not in code page 866 is no failure.")
               + "\n\n"
               + Translated("-- ends the options: every argument after it is a PATH, also one that starts with -. On "
                            "Windows the command expands * and ? in each PATH itself, letter case ignored; a pattern "
                            "that matches nothing stays as given."));
}

// The options that take their value from the next argument when it is not
// attached: that argument is no -iSUFFIX.
bool TakesNextArgument(const std::string &argument)
{
    // Only whole arguments match. "--mask=*.txt" brings its own value, so the argument after it is
    // looked at as usual. If an option were missing here, a value beginning with -i would be cut
    // up as a suffix.
    for (const char *option : {"-o", "--output-dir", "--mask", "-j", "--jobs", "--from", "--to", "--eol"})
        if (argument == option)
            return true;
    return false;
}

// -i takes its suffix only attached (-i.bak, --in-place=.bak), as sed -i
// does, so that "-i FILE" is no suffix: the suffix is taken off before
// CLI11 sees a flag.
std::vector<std::string> WithoutKeptSuffix(int argc, const char *const *argv, std::string &suffix)
{
    // The program's name at argv[0] is left out, because CLI11's parse of a vector expects the
    // arguments alone.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        std::string &argument = arguments[index];
        // After "--" every argument is a PATH, so a file named "-i.bak" must stay whole.
        if (argument == "--")
            break;
        // The extra step, on top of the loop's own, passes over the option's value: in "-o -i.d"
        // the second argument is left as it is.
        if (TakesNextArgument(argument))
            ++index;
        else if (argument.starts_with("--in-place=")) {
            // "--in-place=.bak" gives the suffix ".bak" and leaves the bare flag for CLI11. If the
            // option is repeated with suffixes, the last one holds.
            suffix = argument.substr(std::string_view("--in-place=").size());
            argument = "--in-place";
        } else if (argument.starts_with("-i") && argument.size() > 2) {
            // Everything after -i is the suffix: "-i.bak" gives ".bak", and "-ik" gives "k" rather
            // than the flag -k. A bare -i is too short to match and leaves the suffix unchanged.
            suffix = argument.substr(2);
            argument = "-i";
        }
    }
    // CLI11 takes the arguments last first.
    std::reverse(arguments.begin(), arguments.end());
    return arguments;
}

// The first option CLI11 left over, named so that a typing error shows. The
// "--" that ends the options is left over too, and is none.
std::optional<std::string> UnknownOption(const CLI::App &app)
{
    // remaining() has something to give only because DeclareOptions allows extras.
    for (const std::string &left : app.remaining())
        if (left != "--")
            return Filled(Translated("unknown option: %s"), {left});
    return std::nullopt;
}

// What the command line gets wrong that CLI11 lets pass: an unknown option,
// a mask without a pattern or without -r (it would choose nothing), a
// byte-order mark for an output that is not UTF-8.
std::optional<std::string> CommandLineFault(const CLI::App &app, const ConvertOptions &options)
{
    // Checked first, since a mistyped option can be the cause of the faults looked for below.
    if (const std::optional<std::string> unknown = UnknownOption(app))
        return unknown;
    // Tests the mask in force, whether given or default, so the walk does not start without a
    // pattern.
    if (NameMask(options.mask).IsEmpty())
        return Filled(Translated("--mask: no file-name pattern in '%s'"), {options.mask});
    // The mask has a default, so its text cannot show whether the user gave one; the count can.
    if (app.count("--mask") > 0 && !options.recursive)
        return std::string(
            Translated("--mask chooses the files of folders walked with -r; a file named is converted whatever its name"));
    if (options.inPlace && app.count("--output-dir") > 0)
        return std::string(Translated("-i replaces the sources; -o writes the copies elsewhere: choose one"));
    // An empty outputFolder otherwise means that no folder was asked for, so an empty name given
    // to -o has to be refused rather than silently ignored.
    if (app.count("--output-dir") > 0 && options.outputFolder.empty())
        return std::string(Translated("-o: no folder named"));
    if ((options.inPlace || app.count("--output-dir") > 0) && options.check)
        return std::string(Translated("--check writes nothing: -o and -i are for a conversion"));
    if ((options.inPlace || app.count("--output-dir") > 0) && options.IsFilter())
        return std::string(Translated("- (standard input) is converted to standard output: -o and -i are for files"));
    return std::nullopt;
}

} // namespace

// Prints three parts to standard error: the program's name with the message, the usage line and
// the pointer to --help. It sets no status; the callers do that themselves.
void ReportUsageError(const std::string &message)
{
    // The message may hold a path or a mask as given: escaped for a terminal.
    const std::string shown = IsTerminal(StandardStream::Error) ? EscapedForTerminal(message) : message;
    const std::string program = ProgramName;
    WriteText(stderr, program + ": " + shown + "\n" + Filled(Translated("Usage: %s [OPTIONS] PATH..."), {program})
                          + "\n" + Filled(Translated("Try '%s --help' for more information."), {program}) + "\n");
}

// Each early return has set exitStatus, whether for help, the version or a fault. If the command
// line holds up, exitStatus stays as it was constructed and the options are complete.
ParsedCommandLine ParseCommandLine(int argc, const char *const *argv)
{
    ParsedCommandLine parsed;
    // Set before the parse, which overwrites it only when -j is given.
    parsed.options.jobs = ProcessorCount();
    CLI::App app(Translated("Converts DOS Cyrillic (code page 866) text files to Windows Cyrillic (code page 1251) or "
                            "UTF-8. Each FILE gets a converted copy beside it, FILE_c.EXT."),
                 ProgramName);
    TranslateHelpWords(app);
    OptionTexts texts;
    DeclareOptions(app, parsed.options, texts);
    try {
        // The suffix goes straight into the options, since CLI11 never sees it.
        std::vector<std::string> arguments = WithoutKeptSuffix(argc, argv, parsed.options.keptSuffix);
        // Help and version requests arrive as exceptions too. CLI11 derives both from ParseError,
        // so their handlers must come first or they would be reported as usage errors.
        app.parse(arguments);
    } catch (const CLI::CallForHelp &answer) {
        // exit prints the text that was asked for and returns the status that goes with it, which
        // is 0 for help.
        parsed.exitStatus = app.exit(answer);
        return parsed;
    } catch (const CLI::CallForVersion &answer) {
        parsed.exitStatus = app.exit(answer);
        return parsed;
    } catch (const CLI::ParseError &failure) {
        // An unknown option is named before a missing PATH is complained of.
        ReportUsageError(UnknownOption(app).value_or(TranslatedOutsideText(failure.what())));
        parsed.exitStatus = ExitStatus::UsageError;
        return parsed;
    }
    parsed.options.conversion.collapseSpaces = !texts.keepSpaces;
    // Combinations are checked before the names are looked up, so with both kinds of fault the
    // combination is the one reported.
    if (const std::optional<std::string> fault = CommandLineFault(app, parsed.options)) {
        ReportUsageError(*fault);
        parsed.exitStatus = ExitStatus::UsageError;
        return parsed;
    }
    ConversionOptions &conversion = parsed.options.conversion;
    // The lookups run in the order --to, --eol, --from, and each later one is skipped once a fault
    // is held.
    std::optional<std::string> valueFault =
        NamedValue(app, "--to", Translated("--to: unknown encoding %s; cp1251, utf-8 or 866"), texts.encodingName,
                   EncodingNamed, conversion.encoding);
    if (!valueFault)
        valueFault = NamedValue(app, "--eol", Translated("--eol: unknown line end %s; lf or crlf"), texts.lineEndsName,
                                LineEndsNamed, conversion.lineEnds);
    // "auto" in any letter case sets a flag and leaves conversion.source at its default, as the
    // code page is then chosen for each input. Without --from the name is empty, so NamedValue
    // changes nothing.
    if (!valueFault && LowerCase(texts.sourceName) == "auto")
        parsed.options.sourceFromVerdict = true;
    else if (!valueFault)
        valueFault = NamedValue(app, "--from",
                                Translated("--from: unknown code page %s; 866, koi8-r, 1251, iso-8859-5, mac-cyrillic, "
                                           "ibm855, utf-8 or auto"),
                                texts.sourceName, CodePageNamed, conversion.source);
    if (valueFault) {
        ReportUsageError(*valueFault);
        parsed.exitStatus = ExitStatus::UsageError;
        return parsed;
    }
    // This has to follow the --to lookup, because the encoding is not final before it. --bom
    // without --to is refused as well, as the default output is cp1251.
    if (conversion.byteOrderMark && conversion.encoding != OutputEncoding::Utf8) {
        ReportUsageError(Translated("--bom: a byte-order mark is for UTF-8 output only (--to utf-8)"));
        parsed.exitStatus = ExitStatus::UsageError;
        return parsed;
    }
    const auto &paths = parsed.options.paths;
    // "-" alone selects the filter. Beside any other PATH, even a second "-", it is a usage error.
    if (paths.size() > 1 && std::find(paths.begin(), paths.end(), "-") != paths.end()) {
        ReportUsageError(Translated("- (standard input) must be the only PATH"));
        parsed.exitStatus = ExitStatus::UsageError;
    }
    return parsed;
}

} // namespace kirilon::cli
