#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "LayeredStages.h"
#include "layered/DummyAlignment.h"

namespace qor::layout {
namespace {

using families::NamedGraph;

std::vector<std::size_t> BoxesOf(const LayeredGraph& g, const std::vector<std::size_t>& layer) {
    std::vector<std::size_t> boxes;
    for (std::size_t v : layer) {
        if (!g.nodes[v].IsDummy()) boxes.push_back(v);
    }
    return boxes;
}

// Each node's fraction of its layer's width, a dummy's from its line: worked
// out here from the edges' end boxes, not from the chains' shape.
std::vector<double> LineFractions(const LayeredGraph& g) {
    std::vector<double> at(g.nodes.size());
    for (const std::vector<std::size_t>& layer : g.layers) {
        for (std::size_t v : layer) {
            at[v] = (static_cast<double>(g.position[v]) + 0.5) / static_cast<double>(layer.size());
        }
    }
    for (std::size_t top = 0; top < g.nodes.size(); ++top) {
        if (g.nodes[top].IsDummy()) continue;
        for (const Arc& a : g.down[top]) {
            std::vector<std::size_t> chain;
            std::size_t v = a.node;
            for (; g.nodes[v].IsDummy(); v = g.down[v].front().node) chain.push_back(v);
            for (std::size_t i = 0; i < chain.size(); ++i) {
                const double t = static_cast<double>(i + 1) / static_cast<double>(chain.size() + 1);
                at[chain[i]] = at[top] + t * (at[v] - at[top]);
            }
        }
    }
    return at;
}

class DummyAlignmentOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

// Layer after layer, as the ordering calls it: each from the fractions the
// layers before it left.
TEST_P(DummyAlignmentOverFamilies, BoxesKeepTheirOrderAndDummiesFollowTheirLines) {
    LayeredGraph g = stages::UpToCoordinates(GetParam().graph);
    DummyAligner aligner(g);
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        const std::vector<std::vector<std::size_t>> before = g.layers;
        const std::vector<double> at = LineFractions(g);

        aligner.AlignLayer(g, k);

        for (std::size_t other = 0; other < before.size(); ++other) {
            if (other != k) {
                EXPECT_EQ(g.layers[other], before[other]) << "layer " << other << " aligning " << k;
            }
        }
        const std::vector<std::size_t>& layer = g.layers[k];
        EXPECT_EQ(BoxesOf(g, layer), BoxesOf(g, before[k])) << "layer " << k;
        std::vector<std::size_t> a = before[k];
        std::vector<std::size_t> b = layer;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << "layer " << k;
        for (std::size_t i = 0; i < layer.size(); ++i) {
            EXPECT_EQ(g.position[layer[i]], i);
            if (!g.nodes[layer[i]].IsDummy()) continue;
            // A dummy stands after every node of a lower fraction and before
            // every box of a higher one.
            for (std::size_t j = 0; j < layer.size(); ++j) {
                const bool lower = at[layer[j]] < at[layer[i]];
                const bool higherBox = !g.nodes[layer[j]].IsDummy() && at[layer[j]] > at[layer[i]];
                if (lower) {
                    EXPECT_LT(j, i) << "layer " << k;
                }
                if (higherBox) {
                    EXPECT_GT(j, i) << "layer " << k;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Families, DummyAlignmentOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

// a b over c d over e f; a -> e spans the middle layer, where its dummy
// starts last: its line (from a quarter of the top layer's width to a quarter
// of the bottom one's) crosses the middle layer between c and d.
TEST(DummyAlignment, ADummyMovesToWhereItsLineCrossesItsLayer) {
    const Graph graph{families::Boxes(6).boxes, {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {0, 4}}};
    LayeredGraph g = MakeLayeredGraph(graph, graph.edges, {0, 0, 1, 1, 2, 2});
    ASSERT_EQ(g.layers[1].size(), 3u);
    const std::size_t dummy = g.layers[1][2];
    ASSERT_TRUE(g.nodes[dummy].IsDummy());

    DummyAligner(g).AlignLayer(g, 1);

    EXPECT_EQ(g.layers[1], (std::vector<std::size_t>{2, dummy, 3}));
    EXPECT_EQ(g.layers[0], (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(g.layers[2], (std::vector<std::size_t>{4, 5}));
}

}  // namespace
}  // namespace qor::layout
