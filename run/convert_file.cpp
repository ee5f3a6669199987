/*
 * Runs the conversion template on the base receiver type, writing in place with buffers made per
 * call.
 */
#include "convert_file.h"

namespace kirilon {

void ConvertFile(const std::string &sourcePath, bool collapseSpaces, ConvertProgress &progress)
{
    ConvertFile<ConvertProgress>(sourcePath, ConversionOptions {.collapseSpaces = collapseSpaces}, progress);
}

} // namespace kirilon
