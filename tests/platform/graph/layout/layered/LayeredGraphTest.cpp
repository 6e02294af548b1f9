/*
 * Checks the graph that MakeLayeredGraph builds from acyclic edges and a layer per box. Over the
 * families, BreakCycles and AssignLayers supply that input, and the test compares nodes, dummies,
 * arc weights and positions with what the edges and layers imply. A small graph with a doubled
 * long edge then shows that parallel edges share a chain.
 */
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "LayeredStages.h"

namespace qor::layout {
namespace {

using families::NamedGraph;

class LayeredGraphOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

TEST_P(LayeredGraphOverFamilies, ArcsJoinConsecutiveLayersAndLongEdgesGetOneDummyPerLayer) {
    const Graph& g = GetParam().graph;
    const std::vector<Edge> edges = BreakCycles(g);
    const std::vector<std::size_t> layer = AssignLayers(g.boxes.size(), edges);
    const LayeredGraph lg = MakeLayeredGraph(g, edges, layer);

    ASSERT_GE(lg.nodes.size(), g.boxes.size());
    // Boxes keep their own index as node number, so dummies are numbered from g.boxes.size() up.
    for (std::size_t b = 0; b < g.boxes.size(); ++b) {
        EXPECT_EQ(lg.nodes[b].box, b);
        EXPECT_EQ(lg.nodes[b].layer, layer[b]);
        EXPECT_EQ(lg.nodes[b].width, g.boxes[b].width);
        EXPECT_EQ(lg.nodes[b].height, g.boxes[b].height);
    }
    // Parallel edges share their dummies, so the expected number is summed over distinct end
    // pairs.
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> distinct;
    for (const Edge& e : edges) {
        ++distinct[{e.from, e.to}];
    }
    std::size_t expectedDummies = 0;
    for (const auto& [edge, count] : distinct) {
        // An edge from layer 0 to layer 3 passes layers 1 and 2: 3 - 0 - 1 = 2 dummies. The values
        // are unsigned, so the edge must lead to a higher layer or the difference wraps.
        expectedDummies += layer[edge.second] - layer[edge.first] - 1;
    }
    EXPECT_EQ(lg.nodes.size() - g.boxes.size(), expectedDummies);

    std::size_t weightLeavingBoxes = 0;
    for (std::size_t v = 0; v < lg.nodes.size(); ++v) {
        for (const Arc& a : lg.down[v]) {
            EXPECT_EQ(lg.nodes[a.node].layer, lg.nodes[v].layer + 1);
            // A chain repeats its weight on each arc, so only arcs leaving boxes are summed; that
            // way an edge counts once, however long it is.
            weightLeavingBoxes += lg.nodes[v].IsDummy() ? 0 : a.weight;
        }
        if (lg.nodes[v].IsDummy()) {
            EXPECT_EQ(lg.up[v].size(), 1u);
            EXPECT_EQ(lg.down[v].size(), 1u);
        }
        ASSERT_LT(lg.nodes[v].layer, lg.layers.size());
        EXPECT_EQ(lg.layers[lg.nodes[v].layer][lg.position[v]], v);
    }
    EXPECT_EQ(weightLeavingBoxes, edges.size());
}

INSTANTIATE_TEST_SUITE_P(Families, LayeredGraphOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

TEST(LayeredGraph, ParallelLongEdgesShareOneWeightedChain) {
    const Graph g{families::Boxes(4).boxes, {{0, 3}, {0, 1}, {1, 2}, {2, 3}, {0, 3}}};
    const LayeredGraph lg = MakeLayeredGraph(g, g.edges, {0, 1, 2, 3});
    ASSERT_EQ(lg.nodes.size(), 6u);  // two dummies for the doubled 0 -> 3
    ASSERT_EQ(lg.down[0].size(), 2u);
    // The order of the arcs is left open: whichever leads to node 4 or above goes to a dummy.
    const Arc& toDummy = lg.down[0][1].node >= 4 ? lg.down[0][1] : lg.down[0][0];
    EXPECT_EQ(toDummy.weight, 2u);
    EXPECT_EQ(lg.down[toDummy.node].front().weight, 2u);
}

}  // namespace
}  // namespace qor::layout
