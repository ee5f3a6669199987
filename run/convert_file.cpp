#include "convert_file.h"

namespace kirilon {

void ConvertFile(const std::string &sourcePath, bool collapseSpaces, ConvertProgress &progress)
{
    ConvertFile<ConvertProgress>(sourcePath, collapseSpaces, progress);
}

} // namespace kirilon
