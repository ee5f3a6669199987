#pragma once

#include "conversion/conversion_options.h"

#include <optional>
#include <string>
#include <vector>

namespace kirilon::cli {

// What the command line asks for.
struct ConvertOptions {
    std::vector<std::string> paths;   // as given; "-" alone is the filter
    bool recursive = false;
    bool followLinks = false;   // -L: follow symbolic links met inside the folders too
    std::string mask = "*.prn";
    unsigned jobs = 1;
    bool quiet = false;
    bool check = false;   // print each file's code page verdict, write nothing
    bool force = false;   // convert whatever the verdict
    ConversionOptions conversion;     // -k, --from, --to, --eol and --bom
    bool preserve = false;            // -p: each copy gets its source's times
    bool sourceFromVerdict = false;   // --from auto: each file as the code page its verdict names
    std::string outputFolder;         // -o: the copies go there under their sources' names
    bool inPlace = false;             // -i: each copy replaces its source
    std::string keptSuffix;           // -iSUFFIX: the source replaced stays as NAME.EXTSUFFIX

    bool IsFilter() const { return paths.size() == 1 && paths.front() == "-"; }
};

// The options, or the exit status when the command line has been answered
// already: 0 after --help or --version, the usage status after a usage error
// (reported on standard error with a short usage line).
struct ParsedCommandLine {
    ConvertOptions options;
    std::optional<int> exitStatus;
};

ParsedCommandLine ParseCommandLine(int argc, const char *const *argv);

// A usage error found after parsing (a folder named without -r): the message,
// then the short usage line, on standard error.
void ReportUsageError(const std::string &message);

} // namespace kirilon::cli
