#pragma once

#include <filesystem>
#include <string>

namespace kirilon {

// The folder the running program's file is in (empty when the system does
// not say), for what is installed beside it.
std::filesystem::path ProgramFolder();

// The language the user reads the system in, as a locale name (ru_RU), where
// the system keeps one apart from the environment (Windows' display
// language); empty elsewhere, where LANGUAGE, LC_ALL, LC_MESSAGES and LANG say it.
std::string UserInterfaceLanguage();

} // namespace kirilon
