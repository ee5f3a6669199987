/*
 * Builds the named byte sequences on demand: each entry pairs a name with a function that
 * assembles its bytes from the helpers here when called. Sizes are given relative to the
 * conversion block, so the edge cases stay on the edge if that size changes. Random inputs use
 * fixed seeds, so every call gives the same bytes.
 */
#include "differential_inputs.h"

#include "run/conversion_run.h"

#include <random>

namespace kirilon::test {

namespace {

constexpr std::size_t Block = ConversionBlockSize;

// Cycles through 0x80 to 0xF1, so no space slips in and the runs around it keep their exact
// length.
Bytes Letters(std::size_t count)
{
    Bytes bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(0x80 + i % 0x72));
    return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes whole;
    for (const Bytes &part : parts)
        whole.insert(whole.end(), part.begin(), part.end());
    return whole;
}

Bytes Spaces(std::size_t count) { return Bytes(count, ' '); }

// An empty alphabet means any byte value, the low eight bits of each draw.
Bytes Random(std::size_t size, unsigned seed, const Bytes &alphabet)
{
    std::mt19937 random(seed);
    Bytes bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(alphabet.empty() ? static_cast<std::uint8_t>(random()) : alphabet[random() % alphabet.size()]);
    return bytes;
}

// "a a  a   a    a ...": every run length, at every offset within a chunk.
Bytes GrowingRuns(std::size_t size)
{
    Bytes bytes;
    // The run length goes from 1 to 40, then 40 % 40 + 1 starts again at 1.
    for (std::size_t run = 1; bytes.size() < size; run = run % 40 + 1) {
        bytes.push_back('a');
        bytes.insert(bytes.end(), run, ' ');
    }
    bytes.resize(size);
    return bytes;
}

} // namespace

std::vector<NamedInput> DifferentialInputs()
{
    const auto everyValue = [] {
        Bytes bytes;
        for (int round = 0; round < 3; ++round)
            for (int value = 0; value < 256; ++value)
                bytes.push_back(static_cast<std::uint8_t>(round == 1 ? 255 - value : value));
        return bytes;
    };
    // Three of the twelve entries are spaces, so about a quarter of the draws are.
    const Bytes spacey = {' ', ' ', ' ', 'a', 0x80, 0xF0, 0xF1, '\t', '\r', '\n', 0xFF, 0xB3};

    // The makers run after this function has returned, hence `spacey` captured by copy.
    // Letters(14) and five spaces fill offsets 14 to 18, across the edge at 16.
    return {
        {"Empty", [] { return Bytes{}; }},
        {"OneSpace", [] { return Bytes{' '}; }},
        {"OneLetter", [] { return Bytes{0xE0}; }},
        {"TwoSpaces", [] { return Bytes{' ', ' '}; }},
        {"EveryByteValue", everyValue},
        {"RunAcrossAChunkEdge", [] { return Join({Letters(14), Spaces(5), Letters(30)}); }},
        {"SpaceOnEachSideOfAChunkEdge", [] { return Join({Letters(15), Spaces(2), Letters(15), Spaces(1)}); }},
        {"RunAcrossABlockEdge", [] { return Join({Letters(Block - 3), Spaces(7), Letters(100)}); }},
        {"BlockEndsOnASpaceAndTheNextStartsWithOne", [] { return Join({Letters(Block - 1), Spaces(2), Letters(5)}); }},
        {"BlockEndsOnALetterAndTheNextStartsWithASpace", [] { return Join({Letters(Block), Spaces(1), Letters(1)}); }},
        {"SpacesOverTwoBlocks", [] { return Spaces(2 * Block + 33); }},
        {"GrowingRunsOfSpaces", [] { return GrowingRuns(Block + 50); }},
        {"ExactlyOneBlock", [spacey] { return Random(Block, 7, spacey); }},
        {"RandomBytes", [] { return Random(3 * Block + 7, 11, {}); }},
        {"RandomSpaceyText", [spacey] { return Random(2 * Block + 999, 13, spacey); }},
    };
}

} // namespace kirilon::test
