#include "io/program_folder.h"

#include <gtest/gtest.h>

#include <cctype>

namespace kirilon {
namespace {

// The folder is this test program's own, where the build put it.
TEST(ProgramFolder, IsTheRunningProgramsFolder)
{
    const std::filesystem::path folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
#ifdef _WIN32
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "kirilon_io_tests.exe")) << folder;
#else
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "kirilon_io_tests")) << folder;
#endif
}

// Windows names its display language as gettext reads a locale: "en_US",
// "ru_RU", a language of two or three small letters, then its region;
// elsewhere the environment says it and the system nothing.
TEST(UserInterfaceLanguage, IsALocaleNameOnWindowsOnly)
{
    const std::string language = UserInterfaceLanguage();
#ifdef _WIN32
    ASSERT_GE(language.size(), 2u);
    const std::size_t underscore = language.find('_');
    const std::string code = language.substr(0, underscore);
    EXPECT_TRUE(code.size() == 2 || code.size() == 3) << language;
    for (const char c : code)
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << language;
    EXPECT_EQ(language.find('-'), std::string::npos) << language;
#else
    EXPECT_EQ(language, "");
#endif
}

} // namespace
} // namespace kirilon
