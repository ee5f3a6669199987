/*
 * Builds the help text on CLI11's formatter, replacing its fixed words with translations and
 * laying out each option by character count.
 */
#include "cli/options/help_formatter.h"

#include "cli/translation/translation.h"
#include "text/utf8.h"

namespace kirilon::cli {

HelpFormatter::HelpFormatter()
{
    for (const char *word : {TranslatedLater("Usage"), TranslatedLater("OPTIONS"), TranslatedLater("Positionals"),
                             TranslatedLater("REQUIRED")})
        label(word, Translated(word));
}

std::string HelpFormatter::make_option(const CLI::Option *option, bool isPositional) const
{
    const std::string names = "  " + make_option_name(option, isPositional) + make_option_opts(option);
    const std::string description = make_option_desc(option);
    // Names as wide as the column or wider put the description on a fresh line: at width 30, 30
    // characters of names break the line, while 29 get one space.
    const std::size_t width = get_column_width();
    const std::size_t length = Utf8Length(names);
    std::string line = names;
    if (!description.empty() && length >= width)
        line += "\n" + std::string(width, ' ');
    else if (length < width)
        line += std::string(width - length, ' ');
    // Each further line of a description is indented to the same column.
    for (const char c : description) {
        line.push_back(c);
        if (c == '\n')
            line += std::string(width, ' ');
    }
    return line + "\n";
}

} // namespace kirilon::cli
