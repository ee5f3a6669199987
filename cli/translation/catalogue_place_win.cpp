#include "cli/translation/catalogue_place.h"

#include "io/program_folder.h"

#include <cstdlib>
#include <libintl.h>
#include <string>

namespace kirilon::cli {

namespace {

bool EnvironmentNamesALanguage()
{
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

} // namespace

void TakeUserLanguage()
{
    // A language set in the environment counts, as everywhere; else the
    // one Windows shows its own texts in, as if LC_MESSAGES named it.
    if (EnvironmentNamesALanguage())
        return;
    const std::string language = UserInterfaceLanguage();
    if (!language.empty())
        ::_putenv_s("LC_MESSAGES", language.c_str());
}

std::filesystem::path CatalogueFolder()
{
    // locale\ beside the program.
    const std::filesystem::path program = ProgramFolder();
    return program.empty() ? program : program / "locale";
}

void BindCatalogues(const char *domain, const std::filesystem::path &folder)
{
    // The folder's own (wide) name, whatever the code page.
    ::wbindtextdomain(domain, folder.c_str());
}

} // namespace kirilon::cli
