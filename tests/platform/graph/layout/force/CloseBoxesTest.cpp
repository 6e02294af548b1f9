/*
 * Runs CloseBoxes over crowded, sparse and degenerate sets of boxes and compares the pairs it
 * reports with those found by trying every pair. The pairs are collected in a set and the calls
 * counted beside it, so a missing, a surplus and a repeated pair each make the test fail.
 */
#include "force/CloseBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ForceChecks.h"
#include "SeededRandom.h"

namespace qor::layout {
namespace {

// The four vectors run in parallel, one entry per box: centre, then half size, along x and y.
struct BoxesCase {
    std::string name;
    std::vector<double> cx, cy, hx, hy;
    double gap;
    friend void PrintTo(const BoxesCase& c, std::ostream* os) { *os << c.name; }
};

using Pairs = std::set<std::pair<std::size_t, std::size_t>>;

// Every pair tried: the reference.
Pairs AllClosePairs(const BoxesCase& c) {
    // Pairs are stored with the smaller index first. The comparison is strict, so boxes exactly
    // gap apart are not close: in NoSize 0 < 0 fails, while in OnePoint 0 < 20 and 0 < 8 hold for
    // all three pairs.
    Pairs pairs;
    for (std::size_t i = 0; i < c.cx.size(); ++i)
        for (std::size_t j = i + 1; j < c.cx.size(); ++j)
            if (std::abs(c.cx[i] - c.cx[j]) < c.hx[i] + c.hx[j] + c.gap &&
                std::abs(c.cy[i] - c.cy[j]) < c.hy[i] + c.hy[j] + c.gap)
                pairs.insert({i, j});
    return pairs;
}

class CloseBoxesFinds : public testing::TestWithParam<BoxesCase> {};

TEST_P(CloseBoxesFinds, EveryClosePairOnce) {
    const BoxesCase& c = GetParam();
    const force::CloseBoxes close(c.cx, c.cy, c.hx, c.hy, c.gap);
    Pairs found;
    std::size_t calls = 0;
    close.ForEach([&](std::size_t i, std::size_t j) {
        // ForEach may name a pair in either order, so it is sorted to match the reference. The set
        // hides repeats, which is why calls is counted separately.
        found.insert({std::min(i, j), std::max(i, j)});
        ++calls;
    });
    EXPECT_EQ(calls, found.size()) << "a pair came twice";
    EXPECT_EQ(found, AllClosePairs(c));
}

// n boxes of half sizes up to 40 x 15 at random in a square of the given
// side; small sides crowd them.
BoxesCase Scattered(std::string name, std::size_t n, double side, double gap) {
    BoxesCase c{std::move(name), {}, {}, {}, {}, gap};
    // Seeded with the box count, so a case gets the same boxes on each run.
    SeededRandom random(n);
    for (std::size_t i = 0; i < n; ++i) {
        c.cx.push_back(random.Between(-side, side));
        c.cy.push_back(random.Between(-side, side));
        c.hx.push_back(random.Between(2.0, 40.0));
        c.hy.push_back(random.Between(2.0, 15.0));
    }
    return c;
}

BoxesCase WithOneFarOff(BoxesCase c) {
    c.name += "AndOneFarOff";
    // Far beyond the range of any integer type, so a cell index taken straight from the coordinate
    // would not fit. The box is close to no other and must add no pair.
    c.cx.push_back(1e300);
    c.cy.push_back(-1e300);
    c.hx.push_back(10.0);
    c.hy.push_back(10.0);
    return c;
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseBoxesFinds,
                         testing::Values(Scattered("Sparse", 400, 3000.0, 8.0), Scattered("Crowd", 300, 100.0, 8.0),
                                         Scattered("NoGap", 300, 600.0, 0.0),
                                         WithOneFarOff(Scattered("Some", 50, 200.0, 8.0)),
                                         BoxesCase{"OnePoint", {5, 5, 5}, {1, 1, 1}, {10, 10, 10}, {4, 4, 4}, 0.0},
                                         // Boxes of no size and no gap are never close, not even
                                         // at one point.
                                         BoxesCase{"NoSize", {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.0},
                                         BoxesCase{"None", {}, {}, {}, {}, 8.0}),
                         checks::NameOf<BoxesCase>);

}  // namespace
}  // namespace qor::layout
