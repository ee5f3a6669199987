#pragma once

#include <filesystem>

namespace kirilon::cli {

// What differs between the platforms in finding the catalogue; StartTranslation
// does the rest. The variants sit beside: catalogue_place_posix.cpp, _win.cpp.

// Makes the user's language the one gettext reads for the messages.
void TakeUserLanguage();

// The folder of the catalogues beside the program (empty when it is not known).
std::filesystem::path CatalogueFolder();

// Tells gettext where `domain`'s catalogues are.
void BindCatalogues(const char *domain, const std::filesystem::path &folder);

} // namespace kirilon::cli
