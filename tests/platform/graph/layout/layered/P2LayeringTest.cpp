#include <algorithm>

#include <gtest/gtest.h>

#include "LayeredStages.h"

namespace qor::layout {
namespace {

using families::NamedGraph;

std::size_t TotalSpan(const std::vector<Edge>& edges, const std::vector<std::size_t>& layer) {
    std::size_t total = 0;
    for (const Edge& e : edges) {
        total += layer[e.to] - layer[e.from];
    }
    return total;
}

// Plain longest-path layering by relaxation, the baseline promotion must not
// make worse. A path has at most n nodes, so n rounds settle it on an acyclic
// graph; a cycle would otherwise keep it going for ever.
std::vector<std::size_t> LongestPathLayers(std::size_t n, const std::vector<Edge>& edges) {
    std::vector<std::size_t> layer(n, 0);
    bool changed = true;
    for (std::size_t round = 0; changed && round <= n; ++round) {
        changed = false;
        for (const Edge& e : edges) {
            if (layer[e.to] < layer[e.from] + 1) {
                layer[e.to] = layer[e.from] + 1;
                changed = true;
            }
        }
    }
    EXPECT_FALSE(changed) << "edges have a cycle";
    return layer;
}

class LayeringOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

// Over the optimal layering, the fallback alone and a budget too small to
// finish (which must fall back, not stop half-way).
TEST_P(LayeringOverFamilies, EveryEdgeGoesDownAndNoLayerIsEmpty) {
    const Graph& g = GetParam().graph;
    const std::vector<Edge> edges = BreakCycles(g);
    const struct {
        const char* name;
        std::vector<std::size_t> layer;
    } layerings[] = {
        {"network simplex", AssignLayers(g.boxes.size(), edges)},
        {"promoted longest path", PromotedLongestPath(g.boxes.size(), edges)},
        {"exhausted budget", AssignLayers(g.boxes.size(), edges, 3)},
    };
    for (const auto& [name, layer] : layerings) {
        ASSERT_EQ(layer.size(), g.boxes.size()) << name;
        for (const Edge& e : edges) {
            EXPECT_GT(layer[e.to], layer[e.from]) << name << ", edge " << e.from << "->" << e.to;
        }
        if (layer.empty()) {
            continue;
        }
        const std::size_t last = *std::max_element(layer.begin(), layer.end());
        std::vector<bool> used(last + 1, false);
        for (std::size_t l : layer) {
            used[l] = true;
        }
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << name;
    }
}

// Promotion keeps the longest path's height and shortens spans; network
// simplex may add layers but shortens spans further.
TEST_P(LayeringOverFamilies, SpansNoLongerThanLongestPath) {
    const Graph& g = GetParam().graph;
    const std::vector<Edge> edges = BreakCycles(g);
    const std::vector<std::size_t> layer = AssignLayers(g.boxes.size(), edges);
    const std::vector<std::size_t> promoted = PromotedLongestPath(g.boxes.size(), edges);
    const std::vector<std::size_t> baseline = LongestPathLayers(g.boxes.size(), edges);
    EXPECT_LE(TotalSpan(edges, layer), TotalSpan(edges, promoted));
    EXPECT_LE(TotalSpan(edges, promoted), TotalSpan(edges, baseline));
    if (!promoted.empty()) {
        EXPECT_EQ(*std::max_element(promoted.begin(), promoted.end()),
                  *std::max_element(baseline.begin(), baseline.end()));
    }
}

INSTANTIATE_TEST_SUITE_P(Families, LayeringOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

TEST(Layering, SmallGraphsGetTheirHandCheckedLayers) {
    struct Case {
        const char* name;
        std::size_t nodes;
        std::vector<Edge> edges;
        std::vector<std::size_t> layers;
    };
    const Case cases[] = {
        // Longest path would leave 3 at the top with an edge of span 2.
        {"lone source pulled down to its successor", 4, {{0, 1}, {1, 2}, {3, 2}}, {0, 1, 2, 1}},
        {"lone sink stays under its predecessor", 4, {{0, 1}, {1, 2}, {0, 3}}, {0, 1, 2, 1}},
        // 3 has two edges down and one up: it sinks to just above 4, and its
        // source 5 follows it.
        {"node with more edges below moves down",
         6,
         {{0, 1}, {1, 2}, {2, 4}, {5, 3}, {3, 4}, {3, 4}},
         {0, 1, 2, 2, 3, 1}},
        // Counted once, 4's edges above and below would balance and it would stay.
        {"parallel edges count", 5, {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {4, 3}, {4, 3}}, {0, 1, 2, 3, 2}},
        {"isolated nodes sit in layer 0", 3, {}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AssignLayers(c.nodes, c.edges), c.layers) << c.name;
    }
}

}  // namespace
}  // namespace qor::layout
