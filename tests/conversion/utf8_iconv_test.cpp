#include "iconv.h"
#include "recording_receiver.h"
#include "test_files.h"
#include "run/conversion_run.h"
#include "run/convert_file.h"
#include "conversion/output_encoding.h"

#include <gtest/gtest.h>

#include <random>

namespace kirilon {
namespace {

using test::Bytes;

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
    EXPECT_TRUE(test::ReadFile(folder / "ALL_c.TXT") == test::IconvToUtf8("CP866", folder / "ALL.TXT", folder / "iconv.txt"));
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
    EXPECT_TRUE(output == test::IconvToUtf8("CP866", folder / "BIG.PRN", folder / "iconv.txt"));
    EXPECT_FALSE(output.size() >= 3 && output[0] == 0xEF && output[1] == 0xBB && output[2] == 0xBF) << "a BOM";
}

} // namespace
} // namespace kirilon
