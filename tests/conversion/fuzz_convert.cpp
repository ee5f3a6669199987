// libFuzzer target: the block form of the run must give what the plain
// byte-at-a-time form gives. The first input byte picks the space option and
// how the rest is cut into pieces; the rest is the source. Both outputs,
// code page 1251 and UTF-8, are checked.

#include "test_files.h"
#include "conversion/block_converter.h"
#include "run/convert_file.h"
#include "text/output_name.h"

#include <cstdlib>
#include <cstdio>
#include <random>

namespace {

using kirilon::BlockConverter;
using kirilon::KernelLevel;
using kirilon::test::Bytes;

// Takes one input through the kernel levels in memory, first with the converter's default encoding
// and then with UTF-8, and last through ConvertFile on a real file. Each result is compared with a
// byte-at-a-time conversion of the same bytes, and this receiver records the progress calls so
// that they can be compared with the source size. Check ends the process at the first difference,
// so later checks run only when the earlier ones held.
class CountingReceiver final : public kirilon::ConvertProgress {
public:
    void Start(std::int64_t total) override { total_ = total; }
    void Advance() override { ++count_; }
    // Starts at -1 rather than 0, so that a missing Start call is noticed for an empty source too.
    std::int64_t total_ = -1;
    std::int64_t count_ = 0;
};

// Aborting is what makes libFuzzer report the input as a crash and keep it; the message tells
// which comparison failed.
void Check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "differential mismatch: %s\n", what);
        std::abort();
    }
}

// The converter is taken by value and then used for all pieces, so its state passes from one piece
// to the next but not from one run to another.
Bytes ConvertInPieces(BlockConverter converter, const Bytes &content, unsigned seed)
{
    // The generator turns a seed of 0 into 1, so without the added 1 the seeds 0 and 1 would cut
    // the content alike.
    std::minstd_rand random(seed + 1);
    Bytes output;
    Bytes buffer;
    for (std::size_t at = 0; at < content.size();) {
        const std::size_t piece = std::min<std::size_t>(content.size() - at, random() % 100);
        // The room depends on the encoding, since a letter that is one byte in the source can take
        // several in UTF-8.
        buffer.assign(BlockConverter::OutputRoom(converter.Options().encoding, piece), 0);
        const std::size_t length = converter.Convert({content.data() + at, piece}, buffer.data());
        output.insert(output.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
        at += piece;
    }
    return output;
}

Bytes ConvertInPieces(const Bytes &content, bool collapseSpaces, KernelLevel level, unsigned seed)
{
    return ConvertInPieces(BlockConverter({.collapseSpaces = collapseSpaces}, level), content, seed);
}

// UTF-8 output: the vector chunks of each instruction level against the
// converter's own byte-at-a-time form.
void CheckUtf8(const Bytes &content, bool collapseSpaces, unsigned seed)
{
    using kirilon::OutputEncoding;
    BlockConverter plain({OutputEncoding::Utf8, collapseSpaces});
    Bytes expected(BlockConverter::OutputRoom(OutputEncoding::Utf8, content.size()));
    // The buffer is first made as large as the output may need, then cut to the length really
    // written, so that the comparisons below see no unused tail.
    expected.resize(plain.ConvertByteByByte(content, expected.data()));
    using enum KernelLevel;
    // All four levels get the same seed and so the same cuts, which leaves the kernel level as the
    // only difference between these runs.
    Check(ConvertInPieces(BlockConverter({OutputEncoding::Utf8, collapseSpaces}, Avx512Vbmi2), content, seed) == expected,
          "UTF-8, AVX-512 VBMI2");
    Check(ConvertInPieces(BlockConverter({OutputEncoding::Utf8, collapseSpaces}, Avx2), content, seed) == expected,
          "UTF-8, AVX2");
    Check(ConvertInPieces(BlockConverter({OutputEncoding::Utf8, collapseSpaces}, Ssse3), content, seed) == expected,
          "UTF-8, SSSE3");
    Check(ConvertInPieces(BlockConverter({OutputEncoding::Utf8, collapseSpaces}, Sse2), content, seed) == expected,
          "UTF-8, SSE2");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Without a first byte there are no options to read, and data[0] would lie outside the input.
    if (size == 0)
        return 0;
    // The lowest bit is the space option and the other seven are the seed, 0 to 127: a first byte
    // of 0x07 collapses spaces and gives seed 3.
    const bool collapseSpaces = (data[0] & 1) != 0;
    const unsigned seed = data[0] >> 1;
    // Empty when the input is a single byte; the piece loops then do nothing, but ConvertFile
    // still runs on an empty file.
    const Bytes content(data + 1, data + size);
    const Bytes expected = kirilon::test::ConvertByteByByte(content, collapseSpaces);

    Check(ConvertInPieces(content, collapseSpaces, KernelLevel::Avx512Vbmi2, seed) == expected, "AVX-512 VBMI2");
    Check(ConvertInPieces(content, collapseSpaces, KernelLevel::Avx2, seed) == expected, "AVX2");
    Check(ConvertInPieces(content, collapseSpaces, KernelLevel::Ssse3, seed) == expected, "SSSE3");
    Check(ConvertInPieces(content, collapseSpaces, KernelLevel::Sse2, seed) == expected, "SSE2");
    CheckUtf8(content, collapseSpaces, seed);

    // Static because the fuzzer calls this function many times in one process: the folder is made
    // once, at the first input that gets here, and then reused.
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
