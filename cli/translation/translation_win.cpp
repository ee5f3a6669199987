#include "cli/translation/translation.h"

#include "io/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <libintl.h>

namespace kirilon::cli {

namespace {

constexpr const char *Domain = "kirilon";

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

void StartTranslation()
{
    // A language set in the environment counts, as everywhere; else the
    // one Windows shows its own texts in, as if LC_MESSAGES named it.
    if (!EnvironmentNamesALanguage()) {
        const std::string language = UserInterfaceLanguage();
        if (!language.empty())
            ::_putenv_s("LC_MESSAGES", language.c_str());
    }
    const std::filesystem::path program = ProgramFolder();
    if (program.empty())
        return;
    // locale\ beside the program, in its folder's own (wide) name.
    const std::filesystem::path folder = program / "locale";
    ::wbindtextdomain(Domain, folder.c_str());
    // The lines are UTF-8, as the console and the file names among them take them.
    ::bind_textdomain_codeset(Domain, "UTF-8");
    ::textdomain(Domain);
}

const char *Translated(const char *english)
{
    return ::gettext(english);
}

} // namespace kirilon::cli
