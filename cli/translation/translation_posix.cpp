#include "cli/translation/translation.h"

#include "io/program_folder.h"

#include <clocale>
#include <filesystem>
#include <libintl.h>

namespace kirilon::cli {

namespace {

constexpr const char *Domain = "kirilon";

} // namespace

void StartTranslation()
{
    // Only the messages follow the locale: numbers keep their "." and
    // characters their C classes, so that a line differs by its words alone.
    std::setlocale(LC_MESSAGES, "");
    const std::filesystem::path program = ProgramFolder();
    if (program.empty())
        return;
    // share/locale beside the program's bin folder: the build tree's and an
    // installed prefix's alike.
    const std::filesystem::path folder = program.parent_path() / "share" / "locale";
    ::bindtextdomain(Domain, folder.c_str());
    // The lines are UTF-8 whatever the locale's character set, as the file
    // names printed among them are.
    ::bind_textdomain_codeset(Domain, "UTF-8");
    ::textdomain(Domain);
}

const char *Translated(const char *english)
{
    return ::gettext(english);
}

} // namespace kirilon::cli
