// libFuzzer target: the block form of the run must give what the plain
// byte-at-a-time form gives. The first input byte picks the space option and
// how the rest is cut into pieces; the rest is the source.

#include "test_files.h"
#include "conversion/block_converter.h"
#include "conversion/convert_file.h"
#include "text/output_name.h"

#include <cstdlib>
#include <cstdio>
#include <random>

namespace {

using kirilon::BlockConverter;
using kirilon::test::Bytes;

class CountingReceiver final : public kirilon::ConvertProgress {
public:
    void Start(std::int64_t total) override { total_ = total; }
    void Advance() override { ++count_; }
    std::int64_t total_ = -1;
    std::int64_t count_ = 0;
};

void Check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "differential mismatch: %s\n", what);
        std::abort();
    }
}

Bytes ConvertInPieces(const Bytes &content, bool collapseSpaces, BlockConverter::Instructions instructions,
                      unsigned seed)
{
    BlockConverter converter(collapseSpaces, instructions);
    std::minstd_rand random(seed + 1);
    Bytes output;
    Bytes buffer;
    for (std::size_t at = 0; at < content.size();) {
        const std::size_t piece = std::min<std::size_t>(content.size() - at, random() % 100);
        buffer.assign(piece + BlockConverter::OutputSlack, 0);
        const std::size_t length = converter.Convert({content.data() + at, piece}, buffer.data());
        output.insert(output.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
        at += piece;
    }
    return output;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool collapseSpaces = (data[0] & 1) != 0;
    const unsigned seed = data[0] >> 1;
    const Bytes content(data + 1, data + size);
    const Bytes expected = kirilon::test::ConvertByteByByte(content, collapseSpaces);

    Check(ConvertInPieces(content, collapseSpaces, BlockConverter::Instructions::Best, seed) == expected, "best");
    Check(ConvertInPieces(content, collapseSpaces, BlockConverter::Instructions::UpToSsse3, seed) == expected,
          "up to SSSE3");
    Check(ConvertInPieces(content, collapseSpaces, BlockConverter::Instructions::Baseline, seed) == expected,
          "baseline");

    static const kirilon::test::TemporaryFolder folder;
    const std::string source = folder / "fuzz.prn";
    kirilon::test::WriteFile(source, content);
    CountingReceiver receiver;
    kirilon::ConvertFile(source, collapseSpaces, receiver);
    Check(kirilon::test::ReadFile(kirilon::MakeOutputName(source)) == expected, "ConvertFile output");
    Check(receiver.total_ == static_cast<std::int64_t>(content.size()), "Start total");
    Check(receiver.count_ == static_cast<std::int64_t>(content.size()), "Advance count");
    return 0;
}
