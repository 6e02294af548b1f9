#include <gtest/gtest.h>

#include "LayeredStages.h"
#include "layered/BrandesKoepf.h"
#include "layered/MedianPull.h"

namespace qor::layout {
namespace {

using families::NamedGraph;

constexpr double kSlack = 1e-6;  // sums of offsets round at this scale, no more

class MedianPullOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

TEST_P(MedianPullOverFamilies, LayersKeepTheirOrderAndSeparations) {
    const LayeredOptions options{100.0, 25.0};
    LayeredGraph g = stages::UpToCoordinates(GetParam().graph);
    AssignXByBrandesKoepf(g, options);
    const std::vector<std::vector<std::size_t>> ordered = g.layers;
    PullTogetherByMedians(g, options);
    ASSERT_EQ(g.layers, ordered) << "the pull moves nodes only sideways, never across each other";
    for (const std::vector<std::size_t>& layer : g.layers) {
        for (std::size_t i = 1; i < layer.size(); ++i) {
            const LayeredNode& left = g.nodes[layer[i - 1]];
            const LayeredNode& right = g.nodes[layer[i]];
            EXPECT_GE(right.x - left.x, (left.width + right.width) / 2.0 + options.nodeGap - kSlack);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Families, MedianPullOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

// A parent with one edge to its left child and three to its right one: by
// the sum of sideways lengths it belongs right over the heavier child, where
// a mean would leave it a quarter of the way from it. The children, pooled
// by their separation (40 / 2 + 60 + 40 / 2 = 100), are placed for the
// heavier one too.
TEST(MedianPull, ANodeSitsOverItsHeaviestNeighbourNotBetween) {
    Graph graph = families::Boxes(3, 40.0, 30.0);
    graph.edges = {{0, 1}, {0, 2}, {0, 2}, {0, 2}};
    LayeredGraph g = MakeLayeredGraph(graph, graph.edges, {0, 1, 1});
    g.nodes[0].x = 0.0;
    g.nodes[1].x = 0.0;
    g.nodes[2].x = 500.0;
    PullTogetherByMedians(g, LayeredOptions{});
    EXPECT_DOUBLE_EQ(g.nodes[0].x, g.nodes[2].x);
    EXPECT_DOUBLE_EQ(g.nodes[2].x - g.nodes[1].x, 100.0);
}

// A long edge beside a box-to-box edge that would pull it aside: the
// dummies' arcs weigh more, so the long edge runs straight down from its
// top box and the short edge leans.
TEST(MedianPull, ALongEdgeRunsStraightBetweenItsDummies) {
    Graph graph = families::Boxes(4, 40.0, 30.0);
    // Box 0 in layer 0 down to box 3 in layer 3; box 1 in layer 1 hangs off
    // box 0, and box 2 in layer 2 off box 1.
    graph.edges = {{0, 3}, {0, 1}, {1, 2}};
    LayeredGraph g = MakeLayeredGraph(graph, graph.edges, {0, 1, 2, 3});
    for (LayeredNode& n : g.nodes) n.x = 0.0;
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        for (std::size_t i = 0; i < g.layers[k].size(); ++i) g.nodes[g.layers[k][i]].x = 200.0 * static_cast<double>(i);
    }
    PullTogetherByMedians(g, LayeredOptions{});
    for (std::size_t v = 0; v < g.nodes.size(); ++v) {
        if (g.nodes[v].IsDummy()) {
            EXPECT_DOUBLE_EQ(g.nodes[v].x, g.nodes[3].x) << "dummy " << v;
        }
    }
    EXPECT_DOUBLE_EQ(g.nodes[0].x, g.nodes[3].x);
}

}  // namespace
}  // namespace qor::layout
