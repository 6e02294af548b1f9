#include "force/P3OverlapRemoval.h"

#include <gtest/gtest.h>

#include "ForceChecks.h"
#include "ForceGraphFamilies.h"

namespace qor::layout {
namespace {

Graph Separated(Graph g, const ForceOptions& options = {}, int rounds = force::kOverlapRounds) {
    force::RemoveOverlaps(g, options, rounds);
    return g;
}

// Overlap removal straight on the raw starts (no spring model to help), with
// the pairwise rounds and with the last sweep alone.
struct Row {
    std::string name;
    Graph graph;
    int rounds;
};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (const families::NamedGraph& family : families::ForceFamilies())
        for (const families::NamedStart& start : {families::Starts()[1], families::Starts()[2], families::Starts()[3]})
            for (int rounds : {force::kOverlapRounds, 0})
                rows.push_back({family.name + "_" + start.name + (rounds == 0 ? "_SweepOnly" : "_Rounds"),
                                start.apply(family.graph), rounds});
    return rows;
}

class OverlapPostcondition : public testing::TestWithParam<Row> {};

TEST_P(OverlapPostcondition, NoTwoBoxesCloserThanTheGap) {
    const ForceOptions options;
    const Graph before = GetParam().graph;
    const Graph after = Separated(before, options, GetParam().rounds);
    EXPECT_TRUE(checks::SameSizesAndFlags(before, after));
    EXPECT_EQ(checks::CloserPairs(after, options.minGap - 1e-6), 0u);
}

INSTANTIATE_TEST_SUITE_P(RawStarts, OverlapPostcondition, testing::ValuesIn(Rows()), checks::NameOf<Row>);

TEST(OverlapRemoval, ADrawingWithoutOverlapsIsLeftExactly) {
    Graph g{{Box{40, 20, 0, 0, true}, Box{40, 20, 48, 0, true}, Box{40, 20, 0, 28, true}, Box{10, 10, 500, -3, true}},
            {}};
    EXPECT_TRUE(checks::SamePoints(Separated(g), g));
}

// Small cases checked by hand: boxes 40 x 20 with minGap 8; a pair moves apart, half each,
// by its penetration along the axis where that is smaller.
struct PairCase {
    const char* name;
    double bx, by;                    // second box; the first is at (0, 0)
    double ax, ay, bxAfter, byAfter;  // expected points
};

class OverlappingPair : public testing::TestWithParam<PairCase> {};

TEST_P(OverlappingPair, MovesApartAlongTheAxisOfLeastPenetration) {
    const PairCase& c = GetParam();
    const Graph after = Separated(Graph{{Box{40, 20, 0, 0, true}, Box{40, 20, c.bx, c.by, true}}, {}});
    EXPECT_DOUBLE_EQ(after.boxes[0].x, c.ax);
    EXPECT_DOUBLE_EQ(after.boxes[0].y, c.ay);
    EXPECT_DOUBLE_EQ(after.boxes[1].x, c.bxAfter);
    EXPECT_DOUBLE_EQ(after.boxes[1].y, c.byAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlappingPair,
                         testing::Values(
                             // x penetration 44 - 26 = 18 < y penetration 24 - 1 = 23: 9 each along x.
                             PairCase{"RightAndSlightlyBelow", 30, 5, -9, 0, 39, 5},
                             // x penetration 44 - 1 = 43 > y penetration 24 - 16 = 8: 4 each along y.
                             PairCase{"BelowAndSlightlyRight", 5, 20, 0, -4, 5, 24},
                             // Same point: penetrations 48 and 28, so along y; the first box goes up.
                             PairCase{"Coincident", 0, 0, 0, -14, 0, 14},
                             // Already exactly minGap apart: untouched.
                             PairCase{"ExactlyTheGap", 48, 0, 0, 0, 48, 0}),
                         checks::NameOf<PairCase>);

TEST(OverlapRemoval, ACrowdAtOnePointEndsSeparatedAndStaysCompact) {
    // 400 boxes at one point is the worst start; the result must still be
    // free of overlaps and no wider than a row of all the boxes.
    const Graph after = Separated(families::AllAtOnePoint(families::Boxes(400)));
    EXPECT_EQ(checks::CloserPairs(after, 8.0 - 1e-6), 0u);
    double minX = INFINITY, maxX = -INFINITY;
    for (const Box& b : after.boxes) {
        minX = std::min(minX, b.x);
        maxX = std::max(maxX, b.x + b.width);
    }
    EXPECT_LT(maxX - minX, 400 * 48.0);
}

}  // namespace
}  // namespace qor::layout
