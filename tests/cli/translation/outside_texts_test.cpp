#include "cli/translation/outside_texts.h"
#include "cli/translation/translation.h"
#include "io/in_out_error.h"
#include "verdict/code_page_verdict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kirilon::cli {
namespace {

void SetEnvironment(const char *name, const char *value)
{
#ifdef _WIN32
    ::_putenv_s(name, value);
#else
    ::setenv(name, value, 1);
#endif
}

bool IsListed(std::string_view text)
{
    const auto &texts = OutsideTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A failure text or verdict name added in io/ or verdict/ without its entry
// in outside_texts.cpp would reach a Russian user in English.
TEST(OutsideTexts, ListEveryFailureText)
{
    for (const InOutCode code : {InOutCode::FileNotFound, InOutCode::PathNotFound, InOutCode::TooManyOpenFiles,
                                 InOutCode::AccessDenied, InOutCode::ReadBeyondEnd, InOutCode::DiskFull})
        EXPECT_TRUE(IsListed(EInOutError::MessageFor(code))) << EInOutError::MessageFor(code);
    EXPECT_TRUE(IsListed(NotARegularFile().what()));
}

TEST(OutsideTexts, ListEveryVerdictName)
{
    for (int verdict = 0; verdict <= static_cast<int>(CodePageVerdict::NotCyrillic); ++verdict) {
        const std::string_view name = VerdictName(static_cast<CodePageVerdict>(verdict));
        EXPECT_TRUE(IsListed(name)) << name;
    }
}

TEST(Filled, PutsTheValuesInOrderOrByNumber)
{
    EXPECT_EQ(Filled("%s of %s files", {"3", "10"}), "3 of 10 files");
    EXPECT_EQ(Filled("%2$s, then %1$s", {"a", "b"}), "b, then a");
    // A "%" that marks no value, or one without a value, stays as written.
    EXPECT_EQ(Filled("100% %d %s %s", {"x"}), "100% %d x %s");
    EXPECT_EQ(Filled("%3$s", {"a"}), "%3$s");
}

// The catalogue the build made, as a Russian user's run finds it.
class RussianOutsideTexts : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetEnvironment("LC_ALL", "C.UTF-8");
        SetEnvironment("LANGUAGE", "ru");
        StartTranslation();
    }
};

TEST_F(RussianOutsideTexts, AreTranslatedWholeOrByShape)
{
    EXPECT_EQ(TranslatedOutsideText("File not found"), "Файл не найден");
    EXPECT_EQ(TranslatedOutsideText("I/O error 28"), "Ошибка ввода-вывода 28");
    EXPECT_EQ(TranslatedOutsideText("--jobs: Value 0 not in range 1 to 256"),
              "--jobs: значение 0 вне диапазона от 1 до 256");
    // The translation may take the values in another order.
    EXPECT_EQ(TranslatedOutsideText("--to: 1 required ENCODING missing"),
              "--to: не указано значение ENCODING (нужно: 1)");
}

TEST_F(RussianOutsideTexts, LeaveOtherTextsAsTheyAre)
{
    for (const char *text : {"Something else", "I/O error ", "--jobs: Value 0 not in range", "is required",
                             "Value 0 not in range 1 to 256"})
        EXPECT_EQ(TranslatedOutsideText(text), text);
}

} // namespace
} // namespace kirilon::cli
