/*
 * Sifts layers of layered graphs and checks the result against crossings counted independently
 * before and after. The parameterised test goes through the layers in order on one graph per mode,
 * so a later layer is sifted against neighbours that were already rearranged. The small hand-built
 * graph then pins the exact order reached and shows how anchors restrict it.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "LayeredStages.h"
#include "layered/CrossingCount.h"
#include "layered/Sifting.h"

namespace qor::layout {
namespace {

using families::NamedGraph;

// Crossings on the two sides of one layer.
std::uint64_t CrossingsAround(const LayeredGraph& g, std::size_t k) {
    // Pair k - 1 lies above the layer and pair k below it. The first and last layers have one side
    // only, and the guards also keep k - 1 from wrapping at 0.
    std::uint64_t c = 0;
    if (k > 0) c += CountCrossings(g, k - 1);
    if (k + 1 < g.layers.size()) c += CountCrossings(g, k);
    return c;
}

class SiftingOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

// The gain SiftLayer reports is exactly the fall of the crossings around the
// layer, which checks every insertion change it summed, sign included; boxes
// alone sifted, the dummies keep their order.
TEST_P(SiftingOverFamilies, PermutesTheLayerAndReportsItsExactGain) {
    for (const bool dummiesToo : {true, false}) {
        LayeredGraph g = stages::UpToOrdering(GetParam().graph);
        // The scratch is shared by all layers of a graph, so anything left over from one layer
        // would show as a wrong gain in a later one.
        SiftScratch scratch;
        for (std::size_t k = 0; k < g.layers.size(); ++k) {
            std::vector<std::size_t> before = g.layers[k];
            const std::uint64_t crossingsBefore = CrossingsAround(g, k);

            const std::uint64_t gain = SiftLayer(g, k, scratch, false, dummiesToo);

            const std::uint64_t crossingsAfter = CrossingsAround(g, k);
            // The counts are unsigned, so a rise must stop the test here, before the subtraction
            // below wraps to a huge number.
            ASSERT_LE(crossingsAfter, crossingsBefore) << "layer " << k;
            EXPECT_EQ(gain, crossingsBefore - crossingsAfter) << "layer " << k;
            std::vector<std::size_t> after = g.layers[k];
            if (!dummiesToo) {
                auto dummiesOf = [&g](std::vector<std::size_t> layer) {
                    layer.erase(std::remove_if(layer.begin(), layer.end(),
                                               [&g](std::size_t v) { return !g.nodes[v].IsDummy(); }),
                                layer.end());
                    return layer;
                };
                EXPECT_EQ(dummiesOf(after), dummiesOf(before)) << "layer " << k;
            }
            // Once sorted, the two copies are equal only if sifting neither lost nor doubled a
            // node.
            std::sort(before.begin(), before.end());
            std::sort(after.begin(), after.end());
            EXPECT_EQ(before, after) << "layer " << k;
            for (std::size_t i = 0; i < g.layers[k].size(); ++i) EXPECT_EQ(g.position[g.layers[k][i]], i);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Families, SiftingOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

// Upper layer 0 1 2, lower 3 4 5, arcs 0-4, 1-5, 2-3: node 3 belongs at the
// right end, two places away.
LayeredGraph Misplaced() {
    // Arc 2-3 crosses both 0-4 and 1-5, which do not cross each other: 2 crossings. With the lower
    // layer as 4 5 3 there are none.
    const Graph graph{families::Boxes(6).boxes, {{0, 4}, {1, 5}, {2, 3}}};
    return MakeLayeredGraph(graph, graph.edges, {0, 0, 0, 1, 1, 1});
}

TEST(Sifting, MovesANodeAcrossTheLayerToItsBestPlace) {
    LayeredGraph g = Misplaced();
    ASSERT_EQ(CountCrossings(g), 2u);
    SiftScratch scratch;
    EXPECT_EQ(SiftLayer(g, 1, scratch, false, true), 2u);
    EXPECT_EQ(CountCrossings(g), 0u);
    EXPECT_EQ(g.layers[1], (std::vector<std::size_t>{4, 5, 3}));
}

TEST(Sifting, AnchoredNodesKeepTheOrderOfTheirAnchors) {
    struct Case {
        const char* name;
        double anchor3;
        double anchor4;
        bool mayPass;  // whether 3 may end right of 4
    };
    const Case cases[] = {
        {"distinct anchors hold 3 left of 4", 0.0, 10.0, false},
        {"equal anchors leave them free", 5.0, 5.0, true},
    };
    for (const Case& c : cases) {
        LayeredGraph g = Misplaced();
        g.nodes[3].anchor = c.anchor3;
        g.nodes[4].anchor = c.anchor4;
        const std::uint64_t before = CountCrossings(g);
        SiftScratch scratch;
        SiftLayer(g, 1, scratch, true, true);
        EXPECT_LE(CountCrossings(g), before) << c.name;
        // Zero crossings need the order 4 5 3, so reaching zero proves that 3 passed 4. With
        // anchors 0 and 10 that move is barred, and only the order of 3 and 4 is checked.
        if (c.mayPass) {
            EXPECT_EQ(CountCrossings(g), 0u) << c.name;
        } else {
            EXPECT_LT(g.position[3], g.position[4]) << c.name;
        }
    }
}

}  // namespace
}  // namespace qor::layout
