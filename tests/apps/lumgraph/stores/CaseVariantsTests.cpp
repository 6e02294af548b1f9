// The walk over a folded prefix's case variants, against all of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "stores/CaseVariants.h"

namespace lumgraph {

namespace {

// Doubles the list at each letter and keeps its length at other bytes, so n letters give 2^n
// variants: "ab" gives AB, Ab, aB and ab once sorted. The input must be folded already, as a
// capital would be kept in that one form.
std::vector<std::string> AllVariants(const std::string& folded) {
    std::vector<std::string> variants{""};
    for (const char c : folded) {
        std::vector<std::string> longer;
        for (const std::string& variant : variants) {
            longer.push_back(variant + c);
            if (c >= 'a' && c <= 'z') longer.push_back(variant + static_cast<char>(c - 'a' + 'A'));
        }
        variants = longer;
    }
    std::sort(variants.begin(), variants.end());
    return variants;
}

TEST(LeastVariantFrom, IsTheLeastOfAllVariantsNotBelowTheStart) {
    std::mt19937 random(11);
    // Bytes on both sides of the letters: '-' sorts below them, '~' and 0x7F above.
    const std::string letters = "ab-Z~\x7F";
    const auto text = [&](std::size_t most) {
        std::string made;
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, most)(random);
        for (std::size_t i = 0; i < length; ++i) {
            made += letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(random)];
        }
        return made;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string folded = text(4);
        // Z is the one capital among the letters drawn, so folding it alone makes a folded prefix.
        std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) { return c == 'Z' ? 'z' : c; });
        // Two random texts seldom share a start. So two rounds in three take up to four bytes of
        // the greatest variant and add up to two random ones, which puts the start close to a real
        // variant.
        const std::string from = round % 3 == 0 ? text(5) : AllVariants(folded).back().substr(0, round % 5) + text(2);
        const std::vector<std::string> variants = AllVariants(folded);
        // The variants are sorted, so the first one not below the start is the least; when there
        // is none, nothing is expected.
        const auto least =
            std::find_if(variants.begin(), variants.end(), [&](const std::string& v) { return v >= from; });
        const std::optional<std::string> expected = least == variants.end() ? std::nullopt
                                                                            : std::optional<std::string>(*least);
        ASSERT_EQ(LeastVariantFrom(folded, from), expected) << "\"" << folded << "\" from \"" << from << "\"";
    }
}

}  // namespace

}  // namespace lumgraph
