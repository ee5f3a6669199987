/*
 * Forwards plain calls to the ConvertFile template, with code page 1251 when the caller names no
 * encoding.
 */
#include "convert_file.h"

namespace kirilon {

void ConvertFile(const std::string &sourcePath, bool collapseSpaces, ConvertProgress &progress)
{
    ConvertFile<ConvertProgress>(sourcePath, collapseSpaces, OutputEncoding::Cp1251, progress);
}

void ConvertFile(const std::string &sourcePath, bool collapseSpaces, OutputEncoding encoding,
                 ConvertProgress &progress)
{
    // Without the explicit template argument, overload resolution would pick this very function
    // and recurse without end.
    ConvertFile<ConvertProgress>(sourcePath, collapseSpaces, encoding, progress);
}

} // namespace kirilon
