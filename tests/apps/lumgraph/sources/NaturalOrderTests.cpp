// The order names are shown in: numbers by value, and a total order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sources/NaturalOrder.h"

namespace {

TEST(NaturalLess, NumbersCompareByValueAndTheOrderIsTotal) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    } cases[] = {
        {"n2", "n10", true},      {"n10", "n2", false},    {"n10", "n10", false}, {"a", "b", true},
        {"lib2", "lib10a", true}, {"x1y2", "x1y10", true}, {"n007", "n8", true},  {"n08", "n8", true},
        {"n8", "n08", false},     {"", "a", true},         {"a", "", false},      {"abc", "abcd", true},
        {"9", "10", true},        {"a9b", "a10", true},    {"Z", "a", true},
    };
    for (const Case& c : cases) EXPECT_EQ(lumgraph::NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;

    // A sort by it is a strict weak order over a mixed list.
    std::vector<std::string> names{"n10", "n1", "n2", "n010", "m", "n", "n1a", "n01"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lumgraph::NaturalLess(a, b); });
    EXPECT_EQ(names, (std::vector<std::string>{"m", "n", "n01", "n1", "n1a", "n2", "n010", "n10"}));
}

}  // namespace
