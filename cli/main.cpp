// kirilon-convert: the conversion of the window for files, folders and pipelines.

#include "convert_options.h"
#include "file_run.h"

int main(int argc, char **argv)
{
    using namespace kirilon::cli;
    const ParsedCommandLine command = ParseCommandLine(argc, argv);
    if (command.exitStatus)
        return *command.exitStatus;
    if (command.options.IsFilter())
        return ConvertFilter(command.options);
    return ConvertFiles(command.options);
}
