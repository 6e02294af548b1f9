#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "LayeredStages.h"
#include "layered/P4Coordinates.h"
#include "layered/StraightLines.h"

namespace qor::layout {
namespace {

using families::NamedGraph;

constexpr double kSlack = 1e-6;  // sums of offsets round at this scale, no more

class CoordinatesOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

TEST_P(CoordinatesOverFamilies, LayersStackAndNeighboursKeepTheirSeparation) {
    const LayeredOptions options{100.0, 25.0};
    LayeredGraph g = stages::UpToCoordinates(GetParam().graph);
    const std::vector<std::vector<std::size_t>> ordered = g.layers;
    // The families are small enough for every way to be compared, so a cost
    // is reported, and it must be that of the drawing kept.
    const std::optional<double> cost = AssignCoordinates(g, options);
    ASSERT_TRUE(cost.has_value());
    EXPECT_DOUBLE_EQ(*cost, DrawingCost(g)) << "the cost reported is that of the drawing kept";

    // Dummies may move within their layer to where their lines pass; the
    // boxes keep the order phase 3 gave them.
    auto boxesOf = [&g](std::vector<std::size_t> layer) {
        layer.erase(std::remove_if(layer.begin(), layer.end(), [&g](std::size_t v) { return g.nodes[v].IsDummy(); }),
                    layer.end());
        return layer;
    };
    ASSERT_EQ(g.layers.size(), ordered.size());
    for (std::size_t k = 0; k < ordered.size(); ++k) {
        EXPECT_EQ(boxesOf(g.layers[k]), boxesOf(ordered[k])) << "layer " << k;
        std::vector<std::size_t> a = ordered[k];
        std::vector<std::size_t> b = g.layers[k];
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << "layer " << k;
        for (std::size_t i = 0; i < g.layers[k].size(); ++i) EXPECT_EQ(g.position[g.layers[k][i]], i);
    }

    double top = 0.0;
    for (const std::vector<std::size_t>& layer : g.layers) {
        double height = 0.0;
        for (std::size_t v : layer) {
            height = std::max(height, g.nodes[v].height);
        }
        for (std::size_t i = 0; i < layer.size(); ++i) {
            const LayeredNode& n = g.nodes[layer[i]];
            EXPECT_DOUBLE_EQ(n.y, top + (height - n.height) / 2.0);
            if (i > 0) {
                const LayeredNode& left = g.nodes[layer[i - 1]];
                EXPECT_GE(n.x - left.x, (n.width + left.width) / 2.0 + options.nodeGap - kSlack);
            }
        }
        top += height + options.layerGap;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, CoordinatesOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

// A box of width 100 over two of width 40: the children sit at their least
// separation, 40 / 2 + 60 + 40 / 2 = 100 apart, with the parent centred over
// them.
TEST(Coordinates, ParentCentredOverItsChildren) {
    Graph graph = families::Boxes(3, 40.0, 30.0);
    graph.boxes[0].width = 100.0;
    graph.edges = {{0, 1}, {0, 2}};
    LayeredGraph g = MakeLayeredGraph(graph, graph.edges, {0, 1, 1});
    AssignCoordinates(g, LayeredOptions{});
    EXPECT_DOUBLE_EQ(g.nodes[2].x - g.nodes[1].x, 100.0);
    EXPECT_DOUBLE_EQ(g.nodes[0].x, (g.nodes[1].x + g.nodes[2].x) / 2.0);
    EXPECT_DOUBLE_EQ(g.nodes[1].y, 30.0 + 162.0);
}

// A long edge beside a chain: its dummy points line up on one vertical.
TEST(Coordinates, LongEdgeRunsStraight) {
    Graph graph = families::Boxes(5);
    graph.edges = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 4}};
    LayeredGraph g = MakeLayeredGraph(graph, graph.edges, {0, 1, 2, 3, 4});
    OrderLayers(g);
    AssignCoordinates(g, LayeredOptions{});
    ASSERT_EQ(g.nodes.size(), 8u);
    for (std::size_t dummy = 6; dummy < 8; ++dummy) {
        EXPECT_NEAR(g.nodes[dummy].x, g.nodes[5].x, 1.0);
    }
}

}  // namespace
}  // namespace qor::layout
