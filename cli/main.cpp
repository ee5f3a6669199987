// kirilon-convert: the conversion of the window for files, folders and pipelines.

#include "io/console.h"
#include "io/process_limits.h"
#include "cli/options/convert_options.h"
#include "cli/modes/check_mode.h"
#include "cli/modes/files_mode.h"
#include "cli/modes/filter_mode.h"
#include "cli/translation/translation.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
    using namespace kirilon;
    using namespace kirilon::cli;
    PrepareStandardStreams();
    StartTranslation();
    PrepareForLimits();
    const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    // These pointers refer to the text held by arguments, so that vector must not change until
    // parsing is over.
    std::vector<const char *> pointers;
    for (const std::string &argument : arguments)
        pointers.push_back(argument.c_str());
    // Ends the array with a null as argv does; the count passed to the parser leaves it out.
    pointers.push_back(nullptr);
    const ParsedCommandLine command = ParseCommandLine(static_cast<int>(arguments.size()), pointers.data());
    if (command.exitStatus)
        return *command.exitStatus;
    // Tested before IsFilter because CheckFiles handles the filter case itself; in the other
    // order, --check on standard input would convert it.
    if (command.options.check)
        return CheckFiles(command.options);
    if (command.options.IsFilter())
        return ConvertFilter(command.options);
    return ConvertFiles(command.options);
}
