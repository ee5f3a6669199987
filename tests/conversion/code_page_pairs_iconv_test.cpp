// Every pair of code pages against iconv's tables, for every byte value:
// UTF-8 output is iconv's UTF-8; single-byte output is the byte iconv's
// table of the target gives the character, in 1251 output its 866 byte when
// 1251 has none, and a failure where neither has it.

#include "iconv.h"
#include "recording_receiver.h"
#include "test_files.h"
#include "conversion/block_converter.h"
#include "conversion/letter_table.h"
#include "conversion/unconvertible_text.h"
#include "run/convert_file.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace kirilon {
namespace {

using test::Bytes;

struct IconvPage {
    const char *name;
    CodePage page;
};

constexpr IconvPage SingleBytePages[] = {
    {"CP866", CodePage::Cp866}, {"CP1251", CodePage::Cp1251}, {"KOI8-R", CodePage::Koi8R},
    {"ISO-8859-5", CodePage::Iso8859_5}, {"MACCYRILLIC", CodePage::MacCyrillic}, {"IBM855", CodePage::Ibm855},
};

// The byte values iconv reads in the page: all but the one 1251 leaves undefined.
Bytes DefinedBytes(CodePage page)
{
    Bytes bytes;
    for (int value = 0; value < 256; ++value)
        if (!(page == CodePage::Cp1251 && value == 0x98))
            bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

// Each defined byte's character as iconv reads it.
class IconvTables : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::TemporaryFolder folder;
        for (const IconvPage &page : SingleBytePages) {
            const Bytes bytes = DefinedBytes(page.page);
            test::WriteFile(folder / "bytes.txt", bytes);
            const Bytes utf8 = test::IconvToUtf8(page.name, folder / "bytes.txt", folder / "utf8.txt");
            utf8s_[page.page] = utf8;
            const std::u32string characters = DecodeUtf8({reinterpret_cast<const char *>(utf8.data()), utf8.size()});
            ASSERT_EQ(characters.size(), bytes.size()) << page.name;
            for (std::size_t i = 0; i < bytes.size(); ++i)
                characters_[page.page][bytes[i]] = characters[i];
        }
    }

    static std::optional<std::uint8_t> ByteIn(CodePage page, char32_t character)
    {
        for (const auto &[byte, there] : characters_[page])
            if (there == character)
                return byte;
        return std::nullopt;
    }

    // What iconv's tables say the byte becomes in `target`; none where it has no place.
    static std::optional<std::uint8_t> Expected(CodePage source, std::uint8_t byte, OutputEncoding target)
    {
        const char32_t character = characters_[source].at(byte);
        if (target == OutputEncoding::Cp866)
            return ByteIn(CodePage::Cp866, character);
        if (const std::optional<std::uint8_t> there = ByteIn(CodePage::Cp1251, character))
            return there;
        return ByteIn(CodePage::Cp866, character);
    }

    static inline std::map<CodePage, std::map<std::uint8_t, char32_t>> characters_;
    static inline std::map<CodePage, Bytes> utf8s_;
};

// A whole file of every defined byte, every space kept, through the run.
TEST_F(IconvTables, Utf8OutputIsIconvsForEverySource)
{
    test::TemporaryFolder folder;
    for (const IconvPage &page : SingleBytePages) {
        test::WriteFile(folder / "ALL.TXT", DefinedBytes(page.page));
        test::NoReceiver receiver;
        ConvertFile(folder / "ALL.TXT", ConversionOptions {OutputEncoding::Utf8, false, page.page}, receiver);
        EXPECT_TRUE(test::ReadFile(folder / "ALL_c.TXT") == utf8s_[page.page]) << page.name;
    }
}

TEST_F(IconvTables, SingleByteOutputTakesIconvsBytesOrFails)
{
    for (const IconvPage &page : SingleBytePages) {
        for (const OutputEncoding target : {OutputEncoding::Cp1251, OutputEncoding::Cp866}) {
            for (const std::uint8_t byte : DefinedBytes(page.page)) {
                BlockConverter converter({target, false, page.page});
                std::uint8_t output[BlockConverter::OutputRoom(OutputEncoding::Cp866, 1)];
                const std::optional<std::uint8_t> expected = Expected(page.page, byte, target);
                if (expected) {
                    ASSERT_EQ(converter.Convert({&byte, 1}, output), 1u);
                    EXPECT_EQ(output[0], *expected) << page.name << " byte " << int(byte) << " to " << int(target);
                } else {
                    EXPECT_THROW(converter.Convert({&byte, 1}, output), UnconvertibleText)
                        << page.name << " byte " << int(byte) << " to " << int(target);
                }
            }
        }
    }
}

// 866 to 1251 through iconv's tables is the window's conversion.
TEST_F(IconvTables, TheWindowsMapIsIconvsWithBoxDrawingKept)
{
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(LetterMap[byte], Expected(CodePage::Cp866, static_cast<std::uint8_t>(byte), OutputEncoding::Cp1251))
            << "byte " << byte;
}

TEST(UndefinedByte, FailsWithItsOffset)
{
    BlockConverter converter({OutputEncoding::Utf8, false, CodePage::Cp1251});
    const Bytes source = {'a', 'b', 0x98};
    Bytes output(BlockConverter::OutputRoom(OutputEncoding::Utf8, source.size()));
    try {
        converter.Convert(source, output.data(), 1000);
        ADD_FAILURE() << "converted";
    } catch (const UnconvertibleText &failure) {
        EXPECT_STREQ(failure.what(), "byte 0x98 at byte 1002 is no character of code page 1251");
    }
}

} // namespace
} // namespace kirilon
