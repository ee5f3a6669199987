// One caller's buffers, kept from run to run, whatever each run writes: a
// run that writes more bytes per source byte than the runs before it gets
// room for them, in its block and in the reader's ring.
#include "recording_receiver.h"
#include "test_files.h"
#include "run/convert_file.h"
#include "text/output_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace kirilon {
namespace {

using test::Bytes;

// Box drawing, three bytes each in UTF-8, with a few letters and spaces.
Bytes BoxDrawn(std::size_t length)
{
    const std::string line = "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB \x88\xE2\xAE\xA3\xAE  \xBA\r\n";
    Bytes text;
    while (text.size() < length)
        text.insert(text.end(), line.begin(), line.end());
    text.resize(length);
    return text;
}

// What a run with buffers of its own writes.
Bytes ConvertedAlone(const std::string &source, const ConversionOptions &options)
{
    test::NoReceiver receiver;
    ConvertFile(source, options, receiver);
    return test::ReadFile(MakeOutputName(source));
}

TEST(SharedConversionBuffers, GiveEachRunRoomForItsOwnOutput)
{
    test::TemporaryFolder folder;
    const std::string shortSource = folder / "SHORT.PRN";
    const std::string longSource = folder / "LONG.PRN";
    test::WriteFile(shortSource, BoxDrawn(1000));
    test::WriteFile(longSource, BoxDrawn(3 * ConversionBlockSize + 777));
    const ConversionOptions windows {OutputEncoding::Cp1251, true};
    const ConversionOptions utf8 {OutputEncoding::Utf8, false};

    ConversionBuffers buffers(ConversionBlockSize);
    for (const ConversionOptions &options : {windows, utf8, windows}) {
        for (const std::string &source : {shortSource, longSource}) {
            const Bytes expected = ConvertedAlone(source, options);
            test::NoReceiver receiver;
            ConvertFile(source, options, receiver, OutputMode::Whole, buffers);
            EXPECT_TRUE(test::ReadFile(MakeOutputName(source)) == expected)
                << source << (options.encoding == OutputEncoding::Utf8 ? " in UTF-8" : " in 1251");
        }
    }
}

} // namespace
} // namespace kirilon
