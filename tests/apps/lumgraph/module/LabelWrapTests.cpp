// Node labels broken into lines: where they break, where they end, and
// what a huge label costs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/LabelWrap.h"

namespace {

// 7 pixels a code point, as the recording surface measures.
double Measure(const std::string& text) {
    double width = 0;
    for (const unsigned char c : text) width += (c & 0xC0) == 0x80 ? 0 : 7;
    return width;
}

TEST(WrapLabel, BreaksAtSpacesAndPunctuationThenInsideWordsAndEndsWithAnEllipsis) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* label;
        double width;
        int lines;
        Lines expected;
    } cases[] = {
        {"a b c", 1000, 3, {"a b c"}},
        {"", 100, 3, {""}},
        {"python3-minimal", 70, 3, {"python3-", "minimal"}},
        {"libreoffice-core", 70, 3, {"libreoffic", "e-core"}},
        {"aaaa bbbb cccc dddd", 28, 3, {"aaaa", "bbbb", "ccc\u2026"}},
        {"aaaa bbbb", 28, 1, {"aaa\u2026"}},
        {"one two", 49, 3, {"one two"}},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9", 14, 3, {"\u00e9\u00e9", "\u00e9\u00e9", "\u00e9"}},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 14, 3, {"\u00e9\u00e9", "\u00e9\u00e9", "\u00e9\u2026"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lumgraph::WrapLabel(c.label, c.width, c.lines, Measure), c.expected) << c.label;
    }
}

TEST(WrapLabel, AHugeLabelCostsWhatItsFirstLinesCost) {
    const std::string label(5 * 1024 * 1024, 'x');
    long calls = 0;
    long measured = 0;
    const auto counting = [&](const std::string& text) {
        ++calls;
        measured += static_cast<long>(text.size());
        return Measure(text);
    };
    const std::vector<std::string> lines = lumgraph::WrapLabel(label, 160, 3, counting);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(22, 'x'));
    EXPECT_EQ(lines[2], std::string(21, 'x') + "\u2026");
    // Bounded by the lines' width, not by the label's length.
    EXPECT_LT(measured, 100000);
    EXPECT_LT(calls, 1000);
}

}  // namespace
