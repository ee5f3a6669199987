#include "cli/translation/translation.h"

#include "cli/translation/catalogue_place.h"

#include <cctype>
#include <libintl.h>

namespace kirilon::cli {

namespace {

constexpr const char *Domain = "kirilon";

} // namespace

void StartTranslation()
{
    TakeUserLanguage();
    const std::filesystem::path folder = CatalogueFolder();
    if (folder.empty())
        return;
    BindCatalogues(Domain, folder);
    // The lines are UTF-8 whatever the locale's character set, as the file
    // names printed among them are.
    ::bind_textdomain_codeset(Domain, "UTF-8");
    ::textdomain(Domain);
}

const char *Translated(const char *english)
{
    return ::gettext(english);
}

std::string Filled(std::string_view text, const std::vector<std::string> &values)
{
    std::string filled;
    std::size_t next = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t mark = text.find('%', at);
        filled.append(text.substr(at, mark - at));
        if (mark == std::string_view::npos)
            break;
        // "%s" takes the next value, "%2$s" the second: a translation may
        // put them in another order.
        std::size_t end = mark + 1;
        std::size_t number = 0;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            number = number * 10 + static_cast<std::size_t>(text[end++] - '0');
        const bool numbered = number > 0 && text.substr(end, 2) == "$s";
        const bool plain = end == mark + 1 && text.substr(end, 1) == "s";
        const std::size_t index = numbered ? number - 1 : plain ? next++ : values.size();
        if (index < values.size()) {
            filled.append(values[index]);
            at = end + (numbered ? 2 : 1);
        } else {
            filled.push_back('%');
            at = mark + 1;
        }
    }
    return filled;
}

} // namespace kirilon::cli
