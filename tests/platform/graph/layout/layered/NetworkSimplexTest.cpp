#include <algorithm>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "LayeredStages.h"
#include "layered/Components.h"
#include "layered/NetworkSimplex.h"

namespace qor::layout {
namespace {

using families::NamedGraph;

std::size_t TotalSpan(const std::vector<Edge>& edges, const std::vector<std::size_t>& layer) {
    std::size_t total = 0;
    for (const Edge& e : edges) total += layer[e.to] - layer[e.from];
    return total;
}

// The least total span over every layering with layers below `nodes`, by
// enumeration: an independent optimum for graphs of a few nodes.
std::size_t BruteForceLeastSpan(std::size_t nodes, const std::vector<Edge>& edges) {
    std::vector<std::size_t> layer(nodes, 0);
    std::size_t best = std::numeric_limits<std::size_t>::max();
    for (;;) {
        const bool feasible =
            std::all_of(edges.begin(), edges.end(), [&](const Edge& e) { return layer[e.to] > layer[e.from]; });
        if (feasible) best = std::min(best, TotalSpan(edges, layer));
        std::size_t i = 0;
        while (i < nodes && ++layer[i] == nodes) layer[i++] = 0;
        if (i == nodes) return best;
    }
}

TEST(NetworkSimplex, ReachesTheLeastSpanOnSmallRandomDags) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const std::size_t nodes = 3 + seed % 4;
        const Graph g = families::RandomDag(nodes, 1.6, seed);
        const std::optional<std::vector<std::size_t>> layer =
            NetworkSimplexLayers(nodes, g.edges, PromotedLongestPath(nodes, g.edges), kLayeringBudget);
        ASSERT_TRUE(layer.has_value()) << "seed " << seed;
        EXPECT_EQ(TotalSpan(g.edges, *layer), BruteForceLeastSpan(nodes, g.edges)) << "seed " << seed;
    }
}

TEST(NetworkSimplex, ExhaustedBudgetFallsBackToPromotedLongestPath) {
    const Graph g = families::RandomDag(200, 1.5, 5);
    EXPECT_FALSE(NetworkSimplexLayers(200, g.edges, PromotedLongestPath(200, g.edges), 10).has_value());
    EXPECT_EQ(AssignLayers(200, g.edges, 10), PromotedLongestPath(200, g.edges));
}

class NetworkSimplexOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

// Optimal, so never longer than its start; every component starts at layer 0
// with contiguous layers.
TEST_P(NetworkSimplexOverFamilies, NoLongerThanItsStartAndEachComponentFromZero) {
    const Graph& g = GetParam().graph;
    const std::vector<Edge> edges = BreakCycles(g);
    const std::vector<std::size_t> start = PromotedLongestPath(g.boxes.size(), edges);
    const std::optional<std::vector<std::size_t>> layer =
        NetworkSimplexLayers(g.boxes.size(), edges, start, kLayeringBudget);
    ASSERT_TRUE(layer.has_value());
    EXPECT_LE(TotalSpan(edges, *layer), TotalSpan(edges, start));
    Graph acyclic{g.boxes, edges};
    for (const Component& c : SplitComponents(acyclic)) {
        std::vector<std::size_t> used;
        for (std::size_t b : c.boxes) used.push_back((*layer)[b]);
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        EXPECT_EQ(used.front(), 0u);
        EXPECT_EQ(used.back() + 1, used.size()) << "a layer inside a component is empty";
    }
}

INSTANTIATE_TEST_SUITE_P(Families, NetworkSimplexOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

}  // namespace
}  // namespace qor::layout
