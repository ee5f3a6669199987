#include "cli/translation/catalogue_place.h"

#include "io/program_folder.h"

#include <clocale>
#include <libintl.h>

namespace kirilon::cli {

void TakeUserLanguage()
{
    // Only the messages follow the locale: numbers keep their "." and
    // characters their C classes, so that a line differs by its words alone.
    std::setlocale(LC_MESSAGES, "");
}

std::filesystem::path CatalogueFolder()
{
    // share/locale beside the program's bin folder: the build tree's and an
    // installed prefix's alike.
    const std::filesystem::path program = ProgramFolder();
    return program.empty() ? program : program.parent_path() / "share" / "locale";
}

void BindCatalogues(const char *domain, const std::filesystem::path &folder)
{
    ::bindtextdomain(domain, folder.c_str());
}

} // namespace kirilon::cli
