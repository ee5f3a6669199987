// The vector decoder of a UTF-8 source at every instruction level against the
// byte loop (the SSE2 level has no vector decoder), on Russian texts with
// other characters, letters the target lacks and invalid bytes among them,
// converted in pieces of random sizes: the same output, or the same failure.

#include "test_files.h"
#include "conversion/block_converter.h"
#include "conversion/unconvertible_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kirilon {
namespace {

using test::Bytes;

struct DecoderCase {
    OutputEncoding target;
    KernelLevel level;
    bool collapseSpaces;
};

std::string DecoderCaseName(const testing::TestParamInfo<DecoderCase> &info)
{
    std::string name = std::string(CodePageName(PageOf(info.param.target))) + KernelLevelName(info.param.level) +
                       (info.param.collapseSpaces ? "Collapsed" : "AsIs");
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
}

// What a run of the converter gives: the output, or the failure's text.
std::string Converted(const Bytes &source, const ConversionOptions &options, KernelLevel level, unsigned seed)
{
    BlockConverter converter(options, level);
    std::mt19937 random(seed);
    std::string output;
    try {
        for (std::size_t at = 0; at < source.size();) {
            const std::size_t piece = std::min<std::size_t>(source.size() - at, random() % 400);
            Bytes room(BlockConverter::OutputRoom(options.encoding, piece));
            room.resize(converter.Convert({source.data() + at, piece}, room.data(), static_cast<std::int64_t>(at)));
            output.append(room.begin(), room.end());
            at += piece;
        }
    } catch (const UnconvertibleText &failure) {
        return std::string("failed: ") + failure.what();
    }
    return output + "; held back " + std::to_string(converter.HeldBack());
}

// Mostly letters, spaces and box drawing, as Russian reports are; now and
// then a sign, another character of three or four bytes, a letter outside
// the first 128, and (when `faults`) an invalid byte.
Bytes RussianText(std::size_t length, std::mt19937 &random, bool faults)
{
    static const char *const pieces[] = {
        "а", "б", "в", "ё", "Ё", "я", "Я", "ж", "Щ", "ъ", " ", " ", " ", "  ", "e", "1", ",", "\r\n",
        "═══", "║", "░", "╬", "■", "─", "│", "┼", "┐", "▀", "█", "▐", "▓",
        "№", "°", "—", "▬", "€", "Є", "ў", "\xC2\xA0", "Ђ", "\xF0\x9F\x98\x80", "ґ", "é", "\xE2\x98\x80",
    };
    constexpr std::size_t Common = 31;
    Bytes text;
    while (text.size() < length) {
        const unsigned pick = random() % 100;
        const char *piece = pick < 90 ? pieces[random() % Common] : pieces[random() % std::size(pieces)];
        text.insert(text.end(), piece, piece + std::char_traits<char>::length(piece));
        if (faults && random() % 2000 == 0)
            text.push_back(static_cast<std::uint8_t>(0x80 + random() % 128));
    }
    return text;
}

class Utf8Decoder : public testing::TestWithParam<DecoderCase> {};

TEST_P(Utf8Decoder, MatchesTheByteLoop)
{
    const ConversionOptions options {GetParam().target, GetParam().collapseSpaces, CodePage::Utf8};
    std::mt19937 random(28);
    int failures = 0;
    for (int round = 0; round < 400; ++round) {
        const Bytes text = RussianText(64 + random() % 2000, random, round % 2 == 1);
        const unsigned seed = static_cast<unsigned>(random());
        const std::string expected = Converted(text, options, KernelLevel::Sse2, seed);
        failures += expected.starts_with("failed");
        ASSERT_EQ(Converted(text, options, GetParam().level, seed), expected) << "round " << round;
    }
    // Both kinds of text were there: converted and refused.
    EXPECT_GT(failures, 0);
    EXPECT_LT(failures, 400);
}

// Letters at every place of a chunk, beside its edge and a cut letter.
TEST_P(Utf8Decoder, LettersAtEveryPlace)
{
    const ConversionOptions options {GetParam().target, GetParam().collapseSpaces, CodePage::Utf8};
    for (std::size_t place = 0; place < 80; ++place) {
        for (const char *letter : {"\xD0\x90", "\xD0\xBF", "\xD1\x8F", "\xD1\x91", "\xE2\x95\x90", "\xE2\x97\xBF", "\xE2\x96\xAC", "\xE2\x94", "\xD0\x82", "\x80", "\xD0"}) {
            Bytes text(100, ' ');
            for (std::size_t i = 0; i < text.size(); i += 3)
                text[i] = 'x';
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(place), letter,
                        letter + std::char_traits<char>::length(letter));
            ASSERT_EQ(Converted(text, options, GetParam().level, 0), Converted(text, options, KernelLevel::Sse2, 0))
                << "at " << place;
        }
    }
}

std::vector<DecoderCase> DecoderCases()
{
    std::vector<DecoderCase> cases;
    for (const OutputEncoding target : {OutputEncoding::Cp1251, OutputEncoding::Utf8, OutputEncoding::Cp866})
        for (const KernelLevel level : {KernelLevel::Avx512Vbmi2, KernelLevel::Avx2, KernelLevel::Ssse3})
            for (const bool collapseSpaces : {false, true})
                cases.push_back({target, level, collapseSpaces});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Targets, Utf8Decoder, testing::ValuesIn(DecoderCases()), DecoderCaseName);

} // namespace
} // namespace kirilon
