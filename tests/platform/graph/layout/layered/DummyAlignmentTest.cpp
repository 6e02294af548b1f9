#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "LayeredStages.h"
#include "layered/DummyAlignment.h"
#include "layered/P4Coordinates.h"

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

// What each place of each layer stands for: the fraction of the layer's
// width at its centre, or from a drawing the x of the node there.
std::vector<std::vector<double>> Places(const LayeredGraph& g, bool fromDrawing) {
    std::vector<std::vector<double>> places;
    for (const std::vector<std::size_t>& layer : g.layers) {
        places.emplace_back();
        for (std::size_t i = 0; i < layer.size(); ++i) {
            places.back().push_back(fromDrawing ? g.nodes[layer[i]].x
                                                : (static_cast<double>(i) + 0.5) / static_cast<double>(layer.size()));
        }
    }
    return places;
}

// Each node's place, a dummy's from its line: worked out here from the
// edges' end boxes, not from the chains' shape.
std::vector<double> LinePlaces(const LayeredGraph& g, const std::vector<std::vector<double>>& places) {
    std::vector<double> at(g.nodes.size());
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        for (std::size_t v : g.layers[k]) at[v] = places[k][g.position[v]];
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

// Aligns every layer in turn and checks each step against LinePlaces.
void ExpectAlignedLayerByLayer(LayeredGraph& g, bool fromDrawing) {
    const std::vector<std::vector<double>> places = Places(g, fromDrawing);
    DummyAligner aligner(g, fromDrawing);
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        const std::vector<std::vector<std::size_t>> before = g.layers;
        const std::vector<double> at = LinePlaces(g, places);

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
            // A dummy stands after every node of a lower place and before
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

class DummyAlignmentOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

// Layer after layer, as the ordering calls it: each from the places the
// layers before it left, by fractions and from phase 4's drawing.
TEST_P(DummyAlignmentOverFamilies, BoxesKeepTheirOrderAndDummiesFollowTheirLines) {
    for (const bool fromDrawing : {false, true}) {
        SCOPED_TRACE(fromDrawing ? "from the drawing" : "by fractions");
        LayeredGraph g = stages::UpToCoordinates(GetParam().graph);
        if (fromDrawing) AssignCoordinates(g, LayeredOptions{36.0, 18.0});
        ExpectAlignedLayerByLayer(g, fromDrawing);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, DummyAlignmentOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

// a b over c d over e f; a -> e spans the middle layer, where its dummy
// starts last. By fractions its line (from a quarter of the top layer's width
// to a quarter of the bottom one's) crosses the middle layer between c and d;
// in a drawing where a and e stand at x 0 and c at 100, left of c.
TEST(DummyAlignment, ADummyMovesToWhereItsLineCrossesItsLayer) {
    struct Case {
        const char* name;
        bool fromDrawing;
        std::size_t dummyPlace;
    };
    const Case cases[] = {{"by fractions", false, 1}, {"from the drawing", true, 0}};
    for (const Case& c : cases) {
        const Graph graph{families::Boxes(6).boxes, {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {0, 4}}};
        LayeredGraph g = MakeLayeredGraph(graph, graph.edges, {0, 0, 1, 1, 2, 2});
        ASSERT_EQ(g.layers[1].size(), 3u);
        const std::size_t dummy = g.layers[1][2];
        ASSERT_TRUE(g.nodes[dummy].IsDummy());
        const double x[] = {0.0, 300.0, 100.0, 200.0, 0.0, 300.0};
        for (std::size_t v = 0; v < 6; ++v) g.nodes[v].x = x[v];
        g.nodes[dummy].x = 250.0;

        DummyAligner(g, c.fromDrawing).AlignLayer(g, 1);

        std::vector<std::size_t> expected{2, 3};
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(c.dummyPlace), dummy);
        EXPECT_EQ(g.layers[1], expected) << c.name;
        EXPECT_EQ(g.layers[0], (std::vector<std::size_t>{0, 1})) << c.name;
        EXPECT_EQ(g.layers[2], (std::vector<std::size_t>{4, 5})) << c.name;
    }
}

}  // namespace
}  // namespace qor::layout
