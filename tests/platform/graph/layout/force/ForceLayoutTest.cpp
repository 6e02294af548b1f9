#include "force/ForceLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ForceChecks.h"
#include "ForceGraphFamilies.h"

namespace qor::layout {
namespace {

Graph Laid(Graph g, const ForceOptions& options = {}) {
    LayoutForceDirected(g, options);
    return g;
}

class ForceLayoutInvariants : public testing::TestWithParam<families::NamedGraph> {};

TEST_P(ForceLayoutInvariants, SizesKeptNoOverlapsDeterministic) {
    const ForceOptions options;
    const Graph before = GetParam().graph;
    const Graph after = Laid(before, options);
    EXPECT_TRUE(checks::SameSizesAndFlags(before, after));
    ASSERT_TRUE(checks::AllFinite(after));
    EXPECT_EQ(checks::CloserPairs(after, -0.5), 0u);
    EXPECT_EQ(checks::CloserPairs(after, options.minGap - 1e-6), 0u);
    EXPECT_TRUE(checks::SamePoints(after, Laid(before, options)));
}

TEST_P(ForceLayoutInvariants, LinkedBoxesEndCloserThanUnlinkedOnes) {
    const checks::LinkedAndUnlinked m = checks::MeanDistances(Laid(GetParam().graph));
    if (m.bothExist) {
        EXPECT_LT(m.linked, m.unlinked);
    }
}

INSTANTIATE_TEST_SUITE_P(FamiliesUnderStarts, ForceLayoutInvariants, testing::ValuesIn(checks::FamiliesUnderStarts()),
                         checks::NameOf<families::NamedGraph>);

TEST(ForceLayout, DiagonalSeedingOfAGridDoesNotComeBackFlat) {
    for (const families::NamedGraph& row : {families::NamedGraph{"Square", families::Grid(10, 10)},
                                            families::NamedGraph{"Oblong", families::Grid(6, 12)},
                                            families::NamedGraph{"Sized", families::WithRandomSizes(families::Grid(8, 8), 3)}}) {
        SCOPED_TRACE(row.name);
        EXPECT_GE(checks::Flatness(Laid(families::Diagonal(row.graph))), 0.3);
    }
}

TEST(ForceLayout, EmptyGraphAndSingleBoxes) {
    Graph empty;
    LayoutForceDirected(empty, {});
    EXPECT_TRUE(empty.boxes.empty());

    const Graph placed{{Box{30, 10, 5, 7, true}}, {{0, 0}}};
    EXPECT_TRUE(checks::SamePoints(Laid(placed), placed));

    const Graph unplaced = Laid(Graph{{Box{30, 10, 123, 456, false}}, {}});
    EXPECT_EQ(unplaced.boxes[0].x, 0.0);
    EXPECT_EQ(unplaced.boxes[0].y, 0.0);
}

TEST(ForceLayout, ParallelEdgesAndSelfLoopsDoNotChangeTheDrawing) {
    const Graph simple = families::Scattered(families::Grid(4, 4));
    Graph noisy = families::WithParallelEdges(simple, 3);
    for (std::size_t i = 0; i < noisy.boxes.size(); i += 3) noisy.edges.push_back(Edge{i, i});
    for (Edge& e : noisy.edges)
        if (e.from % 2 == 0) std::swap(e.from, e.to);
    EXPECT_TRUE(checks::SamePoints(Laid(simple), Laid(noisy)));
}

TEST(ForceLayout, EdgesOutOfRangeAreIgnored) {
    const Graph g = families::Scattered(families::Cycle(5));
    Graph bad = g;
    bad.edges.push_back(Edge{2, 99});
    bad.edges.push_back(Edge{std::numeric_limits<std::size_t>::max(), 0});
    EXPECT_TRUE(checks::SamePoints(Laid(g), Laid(bad)));
}

// Options a caller could pass by mistake, or to switch a part off: each must
// still end with finite, non-overlapping boxes.
struct OptionsCase {
    const char* name;
    ForceOptions options;
};

class ForceLayoutOptions : public testing::TestWithParam<OptionsCase> {};

TEST_P(ForceLayoutOptions, StillEndsFiniteAndWithoutOverlaps) {
    const Graph after = Laid(families::AllAtOnePoint(families::RandomConnected(120, 0.5, 9)), GetParam().options);
    ASSERT_TRUE(checks::AllFinite(after));
    EXPECT_EQ(checks::CloserPairs(after, -0.5), 0u);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, ForceLayoutOptions,
    testing::Values(OptionsCase{"Defaults", {}}, OptionsCase{"ModelValues", {100.0, 100.0, 150.0, 100.0, 80, 8.0}},
                    OptionsCase{"NoIterations", {100.0, 100.0, 150.0, 100.0, 0, 8.0}},
                    OptionsCase{"NoRepulsion", {100.0, 0.0, 150.0, 100.0, 80, 8.0}},
                    OptionsCase{"NoRange", {100.0, 100.0, 0.0, 100.0, 80, 8.0}},
                    OptionsCase{"NoGap", {100.0, 100.0, 150.0, 100.0, 80, 0.0}},
                    OptionsCase{"ZeroSpring", {0.0, 100.0, 150.0, 100.0, 80, 8.0}},
                    OptionsCase{"Negative", {-5.0, -1.0, -1.0, -1.0, 80, -3.0}},
                    OptionsCase{"NotANumber", {kNaN, kNaN, kNaN, kNaN, 80, kNaN}},
                    OptionsCase{"HugeStep", {100.0, 100.0, 150.0, 1e9, 80, 8.0}}),
    checks::NameOf<OptionsCase>);

TEST(ForceLayout, TwoThousandBoxesEndWithoutOverlaps) {
    const Graph after = Laid(families::WithRandomSizes(families::RandomConnected(2000, 0.5, 77), 78));
    EXPECT_EQ(checks::CloserPairs(after, -0.5), 0u);
    EXPECT_GE(checks::Flatness(after), 0.3);
}

}  // namespace
}  // namespace qor::layout
