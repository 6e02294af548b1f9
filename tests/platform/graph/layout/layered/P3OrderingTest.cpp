/*
 * Checks that OrderLayers rearranges nodes only within their layers and does not raise the number
 * of edge crossings. The family tests run it with several orderings, first from the initial order
 * and then again after coordinates are assigned, comparing each result with a snapshot taken just
 * before the call. Seeded trees and small graphs then require exact crossing counts when no
 * ordering is named.
 */
#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

#include "LayeredStages.h"
#include "layered/CrossingCount.h"
#include "layered/P4Coordinates.h"

namespace qor::layout {
namespace {

using families::NamedGraph;

class OrderingOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

// Each layer holds the nodes it held, and `position` matches.
void ExpectEachLayerPermuted(const std::vector<std::vector<std::size_t>>& before, const LayeredGraph& g,
                             const char* way) {
    // A failed ASSERT leaves only this helper, before `before[k]` and `g.layers[k]` could go out
    // of step; the calling test still goes on to compare crossings.
    ASSERT_EQ(g.layers.size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        // Sorting copies makes {4, 2} and {2, 4} count as the same layer, while g keeps its real
        // order for the `position` check below.
        std::vector<std::size_t> a = before[k];
        std::vector<std::size_t> b = g.layers[k];
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << way << ", layer " << k;
        // `position` is indexed by node, not by slot: for a layer {4, 2}, position[4] must be 0
        // and position[2] must be 1.
        for (std::size_t i = 0; i < g.layers[k].size(); ++i) EXPECT_EQ(g.position[g.layers[k][i]], i);
    }
}

TEST_P(OrderingOverFamilies, PermutesEachLayerAndNeverAddsCrossings) {
    const std::pair<Ordering, const char*> orderings[] = {{Ordering::ByLines, "by lines"},
                                                          {Ordering::ByArcs, "by arcs"},
                                                          {Ordering::SiftingOnly, "sifting only"},
                                                          {Ordering::LinesOnly, "lines only"},
                                                          {Ordering::LinesOnlyByFractions, "lines only by fractions"}};
    for (const auto& [ordering, way] : orderings) {
        // Built afresh for each ordering, because OrderLayers changes g in place and a later
        // ordering would otherwise start from an earlier one's result.
        LayeredGraph g = stages::UpToOrdering(GetParam().graph);
        const std::vector<std::vector<std::size_t>> before = g.layers;
        const std::uint64_t crossingsBefore = CountCrossings(g);

        OrderLayers(g, ordering);

        ExpectEachLayerPermuted(before, g, way);
        EXPECT_LE(CountCrossings(g), crossingsBefore) << way;
    }
}

// From the order phase 4 leaves (dummies moved to where their lines pass),
// as the layout runs it: again a permutation that adds no crossing.
TEST_P(OrderingOverFamilies, SiftingAgainAfterCoordinatesNeverAddsCrossings) {
    const std::pair<Ordering, const char*> orderings[] = {{Ordering::SiftingOnly, "sifted again"},
                                                          {Ordering::LinesOnly, "by lines again"},
                                                          {Ordering::LinesOnlyByFractions, "by fractions again"}};
    for (const auto& [ordering, way] : orderings) {
        LayeredGraph g = stages::UpToCoordinates(GetParam().graph);
        // This call can change the order as well as the coordinates, so the snapshot and the
        // crossing count have to come after it.
        AssignCoordinates(g, LayeredOptions{36.0, 18.0});
        const std::vector<std::vector<std::size_t>> before = g.layers;
        const std::uint64_t crossingsBefore = CountCrossings(g);

        OrderLayers(g, ordering);

        ExpectEachLayerPermuted(before, g, way);
        EXPECT_LE(CountCrossings(g), crossingsBefore) << way;
    }
}


INSTANTIATE_TEST_SUITE_P(Families, OrderingOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

TEST(Ordering, TreesEndWithoutCrossings) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        const Graph tree = families::Shuffled(families::RandomTree(150, seed), seed + 100);
        LayeredGraph g = stages::UpToOrdering(tree);
        OrderLayers(g);
        // With parents above their children, placing siblings side by side in the order of their
        // parents leaves a rooted tree without crossings, so zero is exact and not just a bound.
        EXPECT_EQ(CountCrossings(g), 0u) << "seed " << seed;
    }
}

// Orders that need more than the depth-first start: crossings that only a
// sweep or a transposition removes.
TEST(Ordering, SmallGraphsReachTheirLeastCrossings) {
    struct Case {
        const char* name;
        std::size_t boxes;
        std::vector<Edge> edges;
        std::vector<std::size_t> layers;
        std::uint64_t crossings;
    };
    // In the crossed pair, swapping 2 and 3 is enough. In the complete bipartite case 0->3 crosses
    // 1->2, and swapping either layer only makes 0->2 cross 1->3 instead, so one crossing is the
    // least.
    const Case cases[] = {
        {"crossed pair uncrossed", 4, {{0, 3}, {1, 2}}, {0, 0, 1, 1}, 0},
        {"two sources sharing children", 5, {{0, 3}, {0, 4}, {1, 2}, {1, 3}}, {0, 0, 1, 1, 1}, 0},
        {"complete bipartite keeps its one crossing", 4, {{0, 2}, {0, 3}, {1, 2}, {1, 3}}, {0, 0, 1, 1}, 1},
        // A long edge 0 -> 5 whose dummy must move out from between 1's children.
        {"long edge routed round a fan",
         6,
         {{0, 1}, {1, 2}, {1, 3}, {0, 5}, {2, 4}, {3, 4}, {4, 5}, {0, 3}},
         {0, 1, 2, 2, 3, 4},
         0},
    };
    for (const Case& c : cases) {
        const Graph graph{families::Boxes(c.boxes).boxes, c.edges};
        // Layers are given by hand so that each case fixes its own spans: in the last one 0->5
        // runs from layer 0 to layer 4, passing through layers 1, 2 and 3.
        LayeredGraph g = MakeLayeredGraph(graph, graph.edges, c.layers);
        OrderLayers(g);
        EXPECT_EQ(CountCrossings(g), c.crossings) << c.name;
    }
}

}  // namespace
}  // namespace qor::layout
