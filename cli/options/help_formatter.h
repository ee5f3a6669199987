#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace kirilon::cli {

// CLI11's --help in the user's language: its own words ("Usage", "OPTIONS",
// "Positionals", "REQUIRED") translated, and the descriptions' column
// counted in characters, so that a translated option name (a Cyrillic
// "--mask ШАБЛОНЫ") lines up as an English one does.
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter();
    std::string make_option(const CLI::Option *option, bool isPositional) const override;
};

} // namespace kirilon::cli
