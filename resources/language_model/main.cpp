// kirilon_language_model: counts the letter pairs of the Russian text on
// standard input (UTF-8) and writes the verdict's model tables to standard
// output. See the README for the command that remakes
// verdict/russian_bigrams.inc from Debian's manpages-ru.

#include "letter_pair_counts.h"
#include "text/utf8.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

int main()
{
    std::ios::sync_with_stdio(false);
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (text.empty()) {
        std::fputs("kirilon_language_model: no text on standard input\n", stderr);
        return 1;
    }
    kirilon::language_model::LetterPairCounts counts;
    counts.Add(kirilon::DecodeUtf8(text));
    std::cout << kirilon::language_model::ModelTables(counts);
    return std::cout.good() ? 0 : 1;
}
