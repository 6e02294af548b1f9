/*
 * Checks the start phase alone, the step that gives every box a point to begin from. Started
 * builds the adjacency, runs PlaceStart on a copy and returns it. The tests expect usable points
 * to be kept, unplaced boxes to land near placed neighbours, and collapsed or diagonal drawings to
 * be redrawn with real extent. Separate components must end up on separate ground.
 */
#include "force/P1Start.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ForceChecks.h"
#include "ForceGraphFamilies.h"
#include "force/Adjacency.h"

namespace qor::layout {
namespace {

using checks::CentreX;
using checks::CentreY;

Graph Started(Graph g, const ForceOptions& options = {}) {
    const force::Adjacency adjacency(g);
    force::PlaceStart(g, adjacency, options);
    return g;
}

class StartPostcondition : public testing::TestWithParam<families::NamedGraph> {};

TEST_P(StartPostcondition, EveryBoxGetsAFinitePointAndKeepsItsSize) {
    const Graph before = GetParam().graph;
    const Graph after = Started(before);
    EXPECT_TRUE(checks::AllFinite(after));
    EXPECT_TRUE(checks::SameSizesAndFlags(before, after));
}

TEST_P(StartPostcondition, TwoDimensionalFamiliesStartTwoDimensional) {
    // Paths and stars may be drawn flat by their own structure; everything
    // else must come out two-dimensional, whatever the start.
    const Graph after = Started(GetParam().graph);
    const std::string& name = GetParam().name;
    // rfind with position 0 tests for a prefix. The row names are family, underscore, start, so a
    // family is matched under all its starts.
    if (name.rfind("Grid", 0) == 0 || name.rfind("Cycle", 0) == 0 || name.rfind("RandomConnected", 0) == 0) {
        EXPECT_GE(checks::Flatness(after), 0.3);
    }
}

INSTANTIATE_TEST_SUITE_P(FamiliesUnderStarts, StartPostcondition, testing::ValuesIn(checks::FamiliesUnderStarts()),
                         checks::NameOf<families::NamedGraph>);

TEST(Start, UsableStartPointsAreKeptExactly) {
    for (const families::NamedGraph& family : families::ForceFamilies()) {
        SCOPED_TRACE(family.name);
        const Graph before = families::HalfPlaced(family.graph);
        const Graph after = Started(before);
        // Steps over the even boxes, the ones whose points must survive bit for bit; the odd ones
        // are left to the other tests.
        for (std::size_t i = 0; i < before.boxes.size(); i += 2) {
            EXPECT_EQ(after.boxes[i].x, before.boxes[i].x);
            EXPECT_EQ(after.boxes[i].y, before.boxes[i].y);
        }
    }
}

TEST(Start, UnplacedBoxesGoNextToTheirPlacedNeighbour) {
    // A path with only its first box placed: each further box must land within
    // reach of the previous one, not somewhere arbitrary.
    Graph g = families::Unplaced(families::Path(10));
    g.boxes[0] = Box{40.0, 20.0, 1000.0, 2000.0, true};
    const ForceOptions options;
    const Graph after = Started(g, options);
    EXPECT_EQ(after.boxes[0].x, 1000.0);
    EXPECT_EQ(after.boxes[0].y, 2000.0);
    // The hypot term is the diagonal of a 40 by 20 box, about 44.7, so consecutive centres may be
    // at most that plus linkGap apart. The 1e-9 below allows for rounding.
    const double reach = options.linkGap + std::hypot(40.0, 20.0);
    for (std::size_t i = 1; i < 10; ++i) EXPECT_LE(checks::CentreDistance(after, i - 1, i), reach + 1e-9) << i;
}

TEST(Start, NonFinitePointsCountAsUnplaced) {
    Graph g = families::Scattered(families::Path(4));
    // One box has a bad x and the other a bad y: a single non-finite coordinate is enough to make
    // the point unusable.
    g.boxes[2].x = std::nan("");
    g.boxes[3].y = INFINITY;
    EXPECT_TRUE(checks::AllFinite(Started(g)));
}

TEST(Start, DiagonalSeedingOfAGridIsRedrawnAroundItsCentroid) {
    const Graph before = families::Diagonal(families::Grid(8, 8));
    const Graph after = Started(before);
    EXPECT_GE(checks::Flatness(after), 0.8);
    // Sums stand in for centroids, since both graphs have the same number of boxes. The tolerance
    // is relative to the sum, so it would shrink to nothing for a drawing centred on 0.
    double bx = 0.0, by = 0.0, ax = 0.0, ay = 0.0;
    for (std::size_t i = 0; i < before.boxes.size(); ++i) {
        bx += CentreX(before.boxes[i]);
        by += CentreY(before.boxes[i]);
        ax += CentreX(after.boxes[i]);
        ay += CentreY(after.boxes[i]);
    }
    EXPECT_NEAR(ax, bx, 1e-6 * std::fabs(bx));
    EXPECT_NEAR(ay, by, 1e-6 * std::fabs(by));
}

TEST(Start, CoincidentComponentsArePackedApart) {
    // All boxes of several components at one point: each component is drawn
    // afresh, and no two components share ground.
    const Graph after = Started(families::AllAtOnePoint(families::DisjointUnion(
        families::DisjointUnion(families::Grid(3, 3), families::Grid(3, 3)), families::Cycle(6))));
    struct Range {
        double minX, minY, maxX, maxY;
    };
    auto bounds = [&](std::size_t first, std::size_t count) {
        // Starts inside out, so the first box sets all four sides.
        Range r{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (std::size_t i = first; i < first + count; ++i) {
            const Box& b = after.boxes[i];
            r = {std::min(r.minX, b.x), std::min(r.minY, b.y), std::max(r.maxX, b.x + b.width),
                 std::max(r.maxY, b.y + b.height)};
        }
        return r;
    };
    // The union keeps the parts in order: the two grids hold boxes 0 to 8 and 9 to 17, the cycle
    // 18 to 23.
    const Range parts[] = {bounds(0, 9), bounds(9, 9), bounds(18, 6)};
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            // Two rectangles are apart once they are separated along one axis; touching sides are
            // accepted.
            const bool apart = parts[a].maxX <= parts[b].minX || parts[b].maxX <= parts[a].minX ||
                               parts[a].maxY <= parts[b].minY || parts[b].maxY <= parts[a].minY;
            EXPECT_TRUE(apart) << a << " and " << b;
        }
}

TEST(Start, FreshDrawingStartsAtTheOrigin) {
    const Graph after = Started(families::Unplaced(families::Grid(4, 5)));
    // The least corner is taken over all boxes and separately for each axis, so no single box has
    // to sit at the origin.
    double minX = INFINITY, minY = INFINITY;
    for (const Box& b : after.boxes) {
        minX = std::min(minX, b.x);
        minY = std::min(minY, b.y);
    }
    EXPECT_NEAR(minX, 0.0, 1e-9);
    EXPECT_NEAR(minY, 0.0, 1e-9);
}

TEST(Start, UnplacedComponentsArePackedRightOfThePlacedOnes) {
    Graph g =
        families::DisjointUnion(families::Scattered(families::Grid(3, 3)), families::Unplaced(families::Cycle(5)));
    const Graph after = Started(g);
    // Measured on the input, as placed boxes keep their points. Boxes 0 to 8 are the placed grid,
    // 9 to 13 the cycle, whose left sides must all lie beyond the grid's right edge.
    double placedRight = -INFINITY;
    for (std::size_t i = 0; i < 9; ++i) placedRight = std::max(placedRight, g.boxes[i].x + g.boxes[i].width);
    for (std::size_t i = 9; i < 14; ++i) EXPECT_GT(after.boxes[i].x, placedRight) << i;
}

}  // namespace
}  // namespace qor::layout
