#include "force/P2Stress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ForceChecks.h"
#include "ForceGraphFamilies.h"
#include "force/Adjacency.h"
#include "SeededRandom.h"
#include "force/P1Start.h"
#include "force/TermsOf.h"

namespace qor::layout {
namespace {

// Phase 1 and 2 as the layout runs them.
Graph Stressed(Graph g, const ForceOptions& options = {}) {
    const force::Adjacency adjacency(g);
    const std::vector<bool> warm = force::PlaceStart(g, adjacency, options);
    force::RunStress(g, adjacency, options, warm);
    return g;
}

// Centroid of the centres of boxes [first, last).
std::pair<double, double> Centroid(const Graph& g, std::size_t first, std::size_t last) {
    double x = 0.0, y = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        x += checks::CentreX(g.boxes[i]);
        y += checks::CentreY(g.boxes[i]);
    }
    return {x / static_cast<double>(last - first), y / static_cast<double>(last - first)};
}

class StressPostcondition : public testing::TestWithParam<families::NamedGraph> {};

TEST_P(StressPostcondition, SizesKeptPointsFiniteDeterministic) {
    const Graph before = GetParam().graph;
    const Graph after = Stressed(before);
    EXPECT_TRUE(checks::SameSizesAndFlags(before, after));
    ASSERT_TRUE(checks::AllFinite(after));
    EXPECT_TRUE(checks::SamePoints(after, Stressed(before)));
}

TEST_P(StressPostcondition, LinkedBoxesEndCloserThanUnlinkedOnes) {
    const checks::LinkedAndUnlinked m = checks::MeanDistances(Stressed(GetParam().graph));
    if (m.bothExist) {
        EXPECT_LT(m.linked, m.unlinked);
    }
}

INSTANTIATE_TEST_SUITE_P(FamiliesUnderStarts, StressPostcondition, testing::ValuesIn(checks::FamiliesUnderStarts()),
                         checks::NameOf<families::NamedGraph>);

TEST(Stress, LinkedPairSettlesAtTheLinkGapBetweenCornerCircles) {
    // Two 40 x 30 boxes: half diagonals 25, so centres 2 * 25 + linkGap apart.
    for (double gap : {10.0, 100.0, 300.0}) {
        SCOPED_TRACE(gap);
        ForceOptions options;
        options.linkGap = gap;
        const Graph after = Stressed(families::Unplaced(Graph{{Box{40, 30}, Box{40, 30}}, {{0, 1}}}), options);
        EXPECT_NEAR(checks::CentreDistance(after, 0, 1), gap + 50.0, 1e-3 * gap);
    }
}

// Drawings that stress draws almost exactly: their normalised stress must come
// out near zero, for the exact and for the sparse solver alike.
struct ShapeCase {
    const char* name;
    Graph graph;
    double most;
};

class StressShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(StressShapes, NearlyProportionalToHops) {
    EXPECT_LE(checks::NormalisedStress(Stressed(families::Unplaced(GetParam().graph))), GetParam().most);
}

INSTANTIATE_TEST_SUITE_P(Cases, StressShapes,
                         testing::Values(ShapeCase{"Path", families::Path(40), 0.01},
                                         ShapeCase{"Grid", families::Grid(12, 12), 0.05},
                                         ShapeCase{"Cycle", families::Cycle(30), 0.03},
                                         // More than kExactStressLimit boxes: sparse stress.
                                         ShapeCase{"LargeGrid", families::Grid(40, 40), 0.06},
                                         ShapeCase{"LongChain", families::Path(1600), 0.01}),
                         [](const testing::TestParamInfo<ShapeCase>& row) { return std::string(row.param.name); });

double LargestMove(const Graph& a, const Graph& b) {
    double most = 0.0;
    for (std::size_t i = 0; i < a.boxes.size(); ++i)
        most = std::max(most, std::hypot(a.boxes[i].x - b.boxes[i].x, a.boxes[i].y - b.boxes[i].y));
    return most;
}

// An 8 x 8 grid drawn regularly at 1.2 times its ideal pitch: a start that
// counts as an earlier layout.
Graph DrawnGrid(double& pitch) {
    Graph g = families::Grid(8, 8);
    pitch = 1.2 * (ForceOptions{}.linkGap + std::hypot(40.0, 20.0));
    for (std::size_t i = 0; i < 64; ++i)
        g.boxes[i] = Box{40, 20, pitch * static_cast<double>(i % 8), pitch * static_cast<double>(i / 8), true};
    return g;
}

TEST(Stress, NoIterationsOrNoDriftLeaveTheStartAlone) {
    double pitch = 0.0;
    const Graph start = DrawnGrid(pitch);
    const force::Adjacency adjacency(start);
    ForceOptions none;
    none.iterations = 0;
    Graph g = start;
    force::RunStress(g, adjacency, none, {false});
    EXPECT_TRUE(checks::SamePoints(g, start));
    ForceOptions pinned;
    pinned.keptDrift = 0.0;
    force::RunStress(g, adjacency, pinned, {true});
    EXPECT_LT(LargestMove(g, start), 1e-9);
}

TEST(Stress, KeepsEachComponentsCentroid) {
    const Graph start = families::Scattered(families::DisjointUnion(families::Grid(4, 4), families::Cycle(9)));
    const force::Adjacency adjacency(start);
    Graph g = start;
    force::RunStress(g, adjacency, ForceOptions{}, {false, false});
    for (const auto& [first, last] : {std::pair<std::size_t, std::size_t>{0, 16}, {16, 25}}) {
        const auto [bx, by] = Centroid(start, first, last);
        const auto [ax, ay] = Centroid(g, first, last);
        EXPECT_NEAR(ax, bx, 1e-6 * std::fabs(bx)) << first;
        EXPECT_NEAR(ay, by, 1e-6 * std::fabs(by)) << first;
    }
}

TEST(Stress, KeptBoxesDriftLittleNewOnesFindTheirPlace) {
    // The drawn grid plus one unplaced box linked to a corner and started
    // inside the grid: the old boxes stay within 5 % of a link (in the
    // drawing's own scale), the new one comes out next to its neighbour.
    double pitch = 0.0;
    Graph g = DrawnGrid(pitch);
    g.boxes.push_back(Box{40, 20, 2.5 * pitch, 2.5 * pitch, false});
    g.edges.push_back(Edge{0, 64});
    const force::Adjacency adjacency(g);
    Graph after = g;
    force::RunStress(after, adjacency, ForceOptions{}, {true});
    Graph oldBefore = g, oldAfter = after;
    oldBefore.boxes.pop_back();
    oldAfter.boxes.pop_back();
    EXPECT_LT(LargestMove(oldBefore, oldAfter), 0.06 * pitch);
    EXPECT_LT(checks::CentreDistance(after, 0, 64), 1.5 * pitch);
    EXPECT_GT(checks::CentreDistance(after, 9, 64), checks::CentreDistance(after, 0, 64));
}

// Above kSampledStressLimit boxes of small diameter the far terms go to
// random pivots: the drawing still puts linked boxes nearer than others, comes
// out the same twice, and laid out again counts as an earlier layout whose
// boxes stay where they were (the median one within a twentieth of a link).
TEST(Stress, RandomPivotsDrawALargeNetworkAndKeepIt) {
    ForceOptions options;
    options.pivots = 8;  // enough for the properties, cheap under the sanitizers
    const Graph start = families::RandomConnected(force::kSampledStressLimit + 500, 0.5, 9);
    const Graph drawn = Stressed(start, options);
    ASSERT_TRUE(checks::AllFinite(drawn));
    EXPECT_TRUE(checks::SamePoints(drawn, Stressed(start, options)));
    double linked = 0.0;
    for (const Edge& e : drawn.edges) linked += checks::CentreDistance(drawn, e.from, e.to);
    linked /= static_cast<double>(drawn.edges.size());
    SeededRandom random(3);
    double any = 0.0;
    constexpr int kPairs = 2000;
    for (int k = 0; k < kPairs; ++k)
        any += checks::CentreDistance(drawn, random.Below(drawn.boxes.size()), random.Below(drawn.boxes.size()));
    EXPECT_LT(2.0 * linked, any / kPairs);

    Graph again = drawn;
    for (Box& b : again.boxes) b.placed = true;
    const force::Adjacency adjacency(again);
    EXPECT_TRUE(force::RunStress(again, adjacency, options, {true}));
    std::vector<double> moves;
    for (std::size_t i = 0; i < drawn.boxes.size(); ++i)
        moves.push_back(std::hypot(again.boxes[i].x - drawn.boxes[i].x, again.boxes[i].y - drawn.boxes[i].y));
    std::nth_element(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(moves.size() / 2), moves.end());
    EXPECT_LT(moves[moves.size() / 2], 0.05 * linked);
}

}  // namespace
}  // namespace qor::layout
