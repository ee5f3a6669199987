#include "recording_receiver.h"
#include "test_files.h"
#include "codepages/cp1251.h"
#include "codepages/cp866.h"
#include "codepages/koi8_r.h"
#include "run/conversion_run.h"
#include "run/convert_file.h"
#include "conversion/output_encoding.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace kirilon {
namespace {

using test::Bytes;

// What iconv makes of the file `from` in `codePage`: UTF-8.
Bytes Iconv(const std::string &codePage, const std::string &from, const std::string &to)
{
    const std::string command = "iconv -f " + codePage + " -t UTF-8 '" + from + "' > '" + to + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return test::ReadFile(to);
}

Bytes EveryByteValue()
{
    Bytes bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

// With every space kept, the UTF-8 output is iconv's, for each of the 256 values.
TEST(Utf8Iconv, EveryValueAsIconvWritesIt)
{
    test::TemporaryFolder folder;
    test::WriteFile(folder / "ALL.TXT", EveryByteValue());
    test::NoReceiver receiver;
    ConvertFile(folder / "ALL.TXT", ConversionOptions {OutputEncoding::Utf8, false}, receiver);
    EXPECT_TRUE(test::ReadFile(folder / "ALL_c.TXT") == Iconv("CP866", folder / "ALL.TXT", folder / "iconv.txt"));
}

// A large file whose block edges fall where a three-byte character's output
// is written: the blocks join into iconv's bytes.
TEST(Utf8Iconv, LargeFileWithBlockEdgesAtMultiByteCharacters)
{
    test::TemporaryFolder folder;
    std::mt19937 random(5);
    Bytes source(3 * ConversionBlockSize + 1001);
    for (std::uint8_t &byte : source)
        byte = static_cast<std::uint8_t>(random());
    for (std::size_t edge = ConversionBlockSize; edge < source.size(); edge += ConversionBlockSize) {
        source[edge - 1] = 0xCD;   // ═, three bytes, the last of a block
        source[edge] = 0xB0;       // ░, the first of the next
    }
    test::WriteFile(folder / "BIG.PRN", source);
    test::NoReceiver receiver;
    ConvertFile(folder / "BIG.PRN", ConversionOptions {OutputEncoding::Utf8, false}, receiver);
    const Bytes output = test::ReadFile(folder / "BIG_c.PRN");
    EXPECT_TRUE(output == Iconv("CP866", folder / "BIG.PRN", folder / "iconv.txt"));
    EXPECT_FALSE(output.size() >= 3 && output[0] == 0xEF && output[1] == 0xBB && output[2] == 0xBF) << "a BOM";
}

// The verdict's tables of the three code pages are iconv's.
TEST(Utf8Iconv, CodePageTablesAreIconvs)
{
    test::TemporaryFolder folder;
    Bytes high;
    for (int value = 0x80; value < 0x100; ++value)
        if (value != 0x98)   // the one byte 1251 leaves undefined
            high.push_back(static_cast<std::uint8_t>(value));
    test::WriteFile(folder / "high.txt", high);
    const struct {
        const char *name;
        const HighHalf &characters;
    } pages[] = {{"CP866", Cp866Characters}, {"CP1251", Cp1251Characters}, {"KOI8-R", Koi8RCharacters}};
    for (const auto &page : pages) {
        const Bytes utf8 = Iconv(page.name, folder / "high.txt", folder / "iconv.txt");
        const std::u32string characters = DecodeUtf8({reinterpret_cast<const char *>(utf8.data()), utf8.size()});
        ASSERT_EQ(characters.size(), high.size()) << page.name;
        for (std::size_t index = 0; index < high.size(); ++index)
            EXPECT_EQ(characters[index], page.characters[high[index] - 0x80]) << page.name << " byte " << int(high[index]);
    }
}

} // namespace
} // namespace kirilon
