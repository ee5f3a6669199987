/*
 * Decides from environment variables and arguments alone, before main initializes Qt, whether a
 * window can appear; an empty optional lets the start go on.
 */
#include "display_check.h"

#include <QtGlobal>

#include <cstdlib>
#include <cstring>

namespace kirilon {

#ifndef Q_OS_WIN
namespace {

bool IsSet(const char *name)
{
    const char *value = std::getenv(name);
    // A variable set to the empty string counts as unset, so DISPLAY="" does not pass.
    return value != nullptr && *value != '\0';
}

bool ChoosesPlatform(int argc, char **argv)
{
    // Index 0 is the program name, so the search starts at 1.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return IsSet("QT_QPA_PLATFORM");
}

} // namespace
#endif

std::optional<std::string> NoDisplayMessage(int argc, char **argv)
{
#ifdef Q_OS_WIN
    (void)argc;
    (void)argv;
    return std::nullopt;
#else
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || ChoosesPlatform(argc, argv))
        return std::nullopt;
    return "kirilon: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
           "kirilon-convert converts without one";
#endif
}

} // namespace kirilon
