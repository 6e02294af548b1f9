/*
 * Runs the spring phase of the force layout on whole graphs and judges it by the points it leaves.
 * Sprung works from the points given, so a test can set an exact start, while StartedAndSprung
 * calls PlaceStart first. Both change their own copy, which leaves the caller's graph as the
 * "before" side of a comparison. The parameterised tests hold general properties over graph
 * families, and the later ones check the gaps, balance and order that the two forces should
 * produce.
 */
#include "force/P2Springs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ForceChecks.h"
#include "ForceGraphFamilies.h"
#include "force/Adjacency.h"
#include "force/P1Start.h"

namespace qor::layout {
namespace {

Graph Sprung(Graph g, const ForceOptions& options = {}) {
    const force::Adjacency adjacency(g);
    force::RunSprings(g, adjacency, options);
    return g;
}

Graph StartedAndSprung(Graph g, const ForceOptions& options = {}) {
    const force::Adjacency adjacency(g);
    force::PlaceStart(g, adjacency, options);
    force::RunSprings(g, adjacency, options);
    return g;
}

class SpringsPostcondition : public testing::TestWithParam<families::NamedGraph> {};

TEST_P(SpringsPostcondition, SizesKeptPointsFiniteMovesBoundedByTheSteps) {
    // Placing happens here, apart from the springs, so that the distances measured below are the
    // springs' moves alone.
    Graph started = GetParam().graph;
    const force::Adjacency adjacency(started);
    const ForceOptions options;
    force::PlaceStart(started, adjacency, options);
    const Graph after = Sprung(started, options);
    EXPECT_TRUE(checks::SameSizesAndFlags(started, after));
    ASSERT_TRUE(checks::AllFinite(after));
    // The sum of steps that fall evenly from initialStep to zero: with a step of 100 and 4
    // iterations, 100 + 75 + 50 + 25 = 250 = 100 * 5 / 2.
    const double allSteps = options.initialStep * (static_cast<double>(options.iterations) + 1.0) / 2.0;
    for (std::size_t i = 0; i < after.boxes.size(); ++i)
        EXPECT_LE(std::hypot(after.boxes[i].x - started.boxes[i].x, after.boxes[i].y - started.boxes[i].y),
                  allSteps + 1e-6);
}

TEST_P(SpringsPostcondition, LinkedBoxesEndCloserThanUnlinkedOnes) {
    const checks::LinkedAndUnlinked m = checks::MeanDistances(StartedAndSprung(GetParam().graph));
    // A graph may lack linked or unlinked pairs, and then there are no two means to compare.
    if (m.bothExist) {
        EXPECT_LT(m.linked, m.unlinked);
    }
}

TEST_P(SpringsPostcondition, SameInputSameOutput) {
    // Each side repeats both phases from the same graph, so a varying result in either one shows
    // up here.
    EXPECT_TRUE(checks::SamePoints(StartedAndSprung(GetParam().graph), StartedAndSprung(GetParam().graph)));
}

INSTANTIATE_TEST_SUITE_P(FamiliesUnderStarts, SpringsPostcondition, testing::ValuesIn(checks::FamiliesUnderStarts()),
                         checks::NameOf<families::NamedGraph>);

// Two linked boxes alone: attraction g^2/K against repulsion
// (repulsion/100) K^2/g settles at g = K (repulsion/100)^(1/3).
struct PairCase {
    const char* name;
    double startGap;  // along x; negative: overlapping; the boxes are 40 x 20
    double repulsion;
    // Must exceed expectedGap, or repulsion would end before the balance is reached.
    double range;
    // Measured between borders, not centres. With K = 100, repulsion 100 gives 100 * 1^(1/3) =
    // 100, and repulsion 800 gives 100 * 8^(1/3) = 200.
    double expectedGap;
};

class LinkedPair : public testing::TestWithParam<PairCase> {};

TEST_P(LinkedPair, SettlesAtTheModelsEquilibrium) {
    const PairCase& c = GetParam();
    // The second box starts at 40 + startGap: 940 for a gap of 900, and 0, the same point as the
    // first, for -40.
    Graph g{{Box{40, 20, 0, 0, true}, Box{40, 20, 40 + c.startGap, 0, true}}, {{0, 1}}};
    ForceOptions options;
    options.repulsion = c.repulsion;
    options.repulsionRange = c.range;
    const Graph after = Sprung(g, options);
    const double gx = std::fabs(checks::CentreX(after.boxes[1]) - checks::CentreX(after.boxes[0])) - 40.0;
    const double gy = std::fabs(checks::CentreY(after.boxes[1]) - checks::CentreY(after.boxes[0]));
    // Coincident boxes separate in some direction; measure the border gap
    // along it.
    const double d = std::hypot(gx + 40.0, gy);
    // A line from a box's centre in direction (ux, uy) leaves through a vertical side after 20 /
    // ux or a horizontal one after 10 / uy, whichever is shorter. Side by side at d = 140 that is
    // min(20, huge) = 20, so the gap is 140 - 40 = 100. The 1e-12 avoids dividing by zero along an
    // axis. Boxes still coincident give d = 0, and the resulting NaN fails the check.
    const double ux = (gx + 40.0) / d, uy = gy / d;
    const double border = std::min(20.0 / std::max(ux, 1e-12), 10.0 / std::max(uy, 1e-12));
    EXPECT_NEAR(d - 2.0 * border, c.expectedGap, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkedPair,
                         testing::Values(PairCase{"FromFarApart", 900.0, 100.0, 150.0, 100.0},
                                         PairCase{"FromTouching", 0.0, 100.0, 150.0, 100.0},
                                         PairCase{"FromCoincident", -40.0, 100.0, 150.0, 100.0},
                                         PairCase{"EightfoldRepulsionDoublesTheGap", 50.0, 800.0, 1000.0, 200.0}),
                         checks::NameOf<PairCase>);

TEST(Springs, RepulsionStopsAtItsRange) {
    // Unlinked boxes push each other only until their gap reaches the range:
    // components cannot fly apart, and far ones do not move at all.
    ForceOptions options;
    // The gap starts at 60 - 40 = 20, and with no edges nothing pulls the boxes back.
    Graph near{{Box{40, 20, 0, 0, true}, Box{40, 20, 60, 0, true}}, {}};
    const Graph pushed = Sprung(near, options);
    const double gap = pushed.boxes[1].x - pushed.boxes[0].x - 40.0;
    EXPECT_GE(gap, options.repulsionRange);
    // From a gap just inside the range, both boxes can still move one full step apart, hence the
    // two steps of allowance.
    EXPECT_LE(gap, options.repulsionRange + 2.0 * options.initialStep);

    // The gap along x alone is already one unit past the range.
    Graph far{{Box{40, 20, 0, 0, true}, Box{40, 20, 40 + options.repulsionRange + 1.0, 500, true}}, {}};
    EXPECT_TRUE(checks::SamePoints(Sprung(far, options), far));
}

TEST(Springs, ALayoutInBalanceStaysPut) {
    // Settled by a few runs, a drawing is at the model's balance: a further run
    // must not shake it, although its first step allows moves of 100.
    for (const families::NamedGraph& row : {families::NamedGraph{"Grid", families::Grid(5, 5)},
                                            families::NamedGraph{"Cycle", families::Cycle(9)},
                                            families::NamedGraph{"Tree", families::RandomTree(30, 5)}}) {
        SCOPED_TRACE(row.name);
        const ForceOptions options;
        Graph settled = StartedAndSprung(families::Unplaced(row.graph), options);
        // Each run starts from the last one's result, again with the full first step.
        for (int run = 0; run < 5; ++run) settled = Sprung(settled, options);
        const Graph again = Sprung(settled, options);
        double moved = 0.0;
        for (std::size_t i = 0; i < settled.boxes.size(); ++i)
            moved += std::hypot(again.boxes[i].x - settled.boxes[i].x, again.boxes[i].y - settled.boxes[i].y);
        // The mean move per box, so the limit does not depend on graph size; for a spring length
        // of 100 it is 2 units.
        EXPECT_LT(moved / static_cast<double>(settled.boxes.size()), 0.02 * options.springLength);
    }
}

TEST(Springs, AGoodLayoutFarApartShrinksWithoutScrambling) {
    // A 12-cycle drawn as a regular polygon ten times too large: the springs
    // pull it in, and the order of the boxes around the centre survives.
    Graph g = families::Cycle(12);
    for (std::size_t i = 0; i < 12; ++i) {
        const double a = 6.283185307179586 * static_cast<double>(i) / 12.0;
        // These are corner points, so all centres are shifted by the same (20, 10), which changes
        // neither order nor distances.
        g.boxes[i] = Box{40, 20, 3000.0 * std::cos(a), 3000.0 * std::sin(a), true};
    }
    const Graph after = Sprung(g);
    double mx = 0.0, my = 0.0;
    for (const Box& b : after.boxes) {
        mx += checks::CentreX(b) / 12.0;
        my += checks::CentreY(b) / 12.0;
    }
    auto angle = [&](std::size_t i) {
        return std::atan2(checks::CentreY(after.boxes[i]) - my, checks::CentreX(after.boxes[i]) - mx);
    };
    for (std::size_t i = 0; i < 12; ++i) {
        // Brought into (-pi, pi], so passing the cut of atan2 does not look like turning back:
        // from 180 to -150 degrees is -330, which becomes +30. A positive turn at all 12 links
        // means the boxes still follow one another in the original direction.
        double turn = angle((i + 1) % 12) - angle(i);
        while (turn <= -3.141592653589793) turn += 6.283185307179586;
        while (turn > 3.141592653589793) turn -= 6.283185307179586;
        EXPECT_GT(turn, 0.0) << i;
    }
    // Boxes 0 and 6 lie opposite each other and start 6000 apart, so the drawing must shrink to
    // less than half.
    EXPECT_LT(checks::CentreDistance(after, 0, 6), 3000.0);
}

}  // namespace
}  // namespace qor::layout
