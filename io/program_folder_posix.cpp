/*
 * Finds the program's folder through Linux's /proc/self/exe link; a failed read gives an empty
 * path instead of an exception.
 */
#include "io/program_folder.h"

#include <system_error>

namespace kirilon {

std::filesystem::path ProgramFolder()
{
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    return failure ? std::filesystem::path() : program.parent_path();
}

std::string UserInterfaceLanguage()
{
    return {};
}

} // namespace kirilon
