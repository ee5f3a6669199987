#include "cli/translation/translation.h"

#include <clocale>
#include <filesystem>
#include <libintl.h>
#include <system_error>

namespace kirilon::cli {

namespace {

constexpr const char *Domain = "kirilon";

// share/locale beside the program's bin folder: the build tree's and an
// installed prefix's alike.
std::filesystem::path CatalogueFolder()
{
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure)
        return {};
    return program.parent_path().parent_path() / "share" / "locale";
}

} // namespace

void StartTranslation()
{
    // Only the messages follow the locale: numbers keep their "." and
    // characters their C classes, so that a line differs by its words alone.
    std::setlocale(LC_MESSAGES, "");
    const std::filesystem::path folder = CatalogueFolder();
    if (folder.empty())
        return;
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
