#include <algorithm>
#include <limits>
#include <optional>
#include <string>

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

struct Optimum {
    std::size_t span;
    std::vector<std::size_t> least;  // each node's least layer over the layerings of that span
};

// The least total span over every layering with layers below `nodes`, by
// enumeration, and each node's least layer among those of that span: an
// independent optimum for graphs of a few nodes.
Optimum BruteForceOptimum(std::size_t nodes, const std::vector<Edge>& edges) {
    std::vector<std::size_t> layer(nodes, 0);
    Optimum best{std::numeric_limits<std::size_t>::max(), {}};
    for (;;) {
        const bool feasible =
            std::all_of(edges.begin(), edges.end(), [&](const Edge& e) { return layer[e.to] > layer[e.from]; });
        const std::size_t span = feasible ? TotalSpan(edges, layer) : 0;
        if (feasible && span < best.span) best = Optimum{span, layer};
        if (feasible && span == best.span) {
            for (std::size_t v = 0; v < nodes; ++v) best.least[v] = std::min(best.least[v], layer[v]);
        }
        std::size_t i = 0;
        while (i < nodes && ++layer[i] == nodes) layer[i++] = 0;
        if (i == nodes) return best;
    }
}

// Every edge points down, and each weakly connected component starts at layer
// 0 with no empty layer inside it.
void ExpectValidLayering(const Graph& g, const std::vector<Edge>& edges, const std::vector<std::size_t>& layer,
                         const std::string& what) {
    ASSERT_EQ(layer.size(), g.boxes.size()) << what;
    for (const Edge& e : edges) EXPECT_GT(layer[e.to], layer[e.from]) << what << ", edge " << e.from << "->" << e.to;
    Graph acyclic{g.boxes, edges};
    for (const Component& c : SplitComponents(acyclic)) {
        std::vector<std::size_t> used;
        for (std::size_t b : c.boxes) used.push_back(layer[b]);
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        EXPECT_EQ(used.front(), 0u) << what;
        EXPECT_EQ(used.back() + 1, used.size()) << what << ": a layer inside a component is empty";
    }
}

// A feasible start with no tight edge at all and uneven slacks: every step of
// the tree growth is stuck and shifts the tree, and the pivots start far from
// the optimum.
std::vector<std::size_t> StretchedStart(std::size_t nodes, const std::vector<Edge>& edges) {
    std::vector<std::size_t> layer = PromotedLongestPath(nodes, edges);
    for (std::size_t v = 0; v < nodes; ++v) layer[v] = 3 * layer[v] + v % 3;
    return layer;
}

struct Start {
    const char* name;
    std::vector<std::size_t> (*layers)(std::size_t, const std::vector<Edge>&);
};

const Start kStarts[] = {{"promoted start", PromotedLongestPath}, {"stretched start", StretchedStart}};
// Edges per node: the denser graphs take more pivots.
const double kDensities[] = {1.6, 2.5};

TEST(NetworkSimplex, ReachesTheLeastSpanEveryNodeAsHighAsItAllowsOnSmallRandomDags) {
    for (const Start& start : kStarts) {
        for (const double density : kDensities) {
            for (std::uint64_t seed = 1; seed <= 40; ++seed) {
                const std::size_t nodes = 3 + seed % 4;
                const Graph g = families::RandomDag(nodes, density, seed);
                const std::string what =
                    std::string(start.name) + ", density " + std::to_string(density) + ", seed " + std::to_string(seed);
                const std::optional<SimplexLayering> result =
                    NetworkSimplexLayers(nodes, g.edges, start.layers(nodes, g.edges), kLayeringBudget);
                ASSERT_TRUE(result.has_value()) << what;
                EXPECT_TRUE(result->optimal) << what;
                const Optimum optimum = BruteForceOptimum(nodes, g.edges);
                EXPECT_EQ(TotalSpan(g.edges, result->layer), optimum.span) << what;
                // Every node as high as an optimum allows; that is itself an optimum.
                EXPECT_EQ(result->layer, optimum.least) << what;
            }
        }
    }
}

// Too large for enumeration, but the optimum does not depend on the start:
// different starts grow different trees and pivot through different cycles,
// so a pivot that left a stale cut value or subtree size behind shows as a
// claimed optimum that differs from another; and of the optimal layerings the
// one kept is the same, whichever the pivots ended at. Nor does one leaf more
// move any other node: its edge spans 1 in every optimum.
TEST(NetworkSimplex, TheOptimumDoesNotDependOnTheStartNorOnALeafMore) {
    for (const std::size_t nodes : {60u, 300u}) {
        for (const double density : kDensities) {
            const Graph g = families::RandomDag(nodes, density, nodes + 7);
            std::optional<std::vector<std::size_t>> first;
            for (const Start& start : kStarts) {
                const std::string what =
                    std::to_string(nodes) + " nodes, density " + std::to_string(density) + ", " + start.name;
                const std::optional<SimplexLayering> result =
                    NetworkSimplexLayers(nodes, g.edges, start.layers(nodes, g.edges), kLayeringBudget);
                ASSERT_TRUE(result.has_value()) << what;
                ASSERT_TRUE(result->optimal) << what;
                ExpectValidLayering(g, g.edges, result->layer, what);
                if (!first) first = result->layer;
                EXPECT_EQ(TotalSpan(g.edges, result->layer), TotalSpan(g.edges, *first)) << what;
                EXPECT_EQ(result->layer, *first) << what;
            }
            for (const std::size_t parent : {std::size_t{0}, nodes / 2, nodes - 1}) {
                std::vector<Edge> grown = g.edges;
                grown.push_back(Edge{parent, nodes});
                const std::optional<SimplexLayering> result =
                    NetworkSimplexLayers(nodes + 1, grown, PromotedLongestPath(nodes + 1, grown), kLayeringBudget);
                ASSERT_TRUE(result.has_value() && result->optimal);
                EXPECT_EQ(std::vector<std::size_t>(result->layer.begin(), result->layer.end() - 1), *first)
                    << nodes << " nodes, density " << density << ", a leaf of " << parent;
            }
        }
    }
}

TEST(NetworkSimplex, ExhaustedBudgetFallsBackToPromotedLongestPath) {
    const Graph g = families::RandomDag(200, 1.5, 5);
    EXPECT_FALSE(NetworkSimplexLayers(200, g.edges, PromotedLongestPath(200, g.edges), 10).has_value());
    EXPECT_EQ(AssignLayers(200, g.edges, 10), PromotedLongestPath(200, g.edges));
}

// Budgets from too small for the tree to enough for the optimum: once the
// tree is built, a run cut short is still a valid layering (the pivots keep
// feasibility and a tight spanning tree), and more budget never lengthens it
// here, since each pivot only shortens or keeps the span.
TEST(NetworkSimplex, ABudgetCutShortLeavesAValidLayering) {
    const Graph g = families::RandomDag(400, 1.5, 11);
    const std::vector<std::size_t> start = PromotedLongestPath(400, g.edges);
    bool cutShort = false;
    bool optimal = false;
    std::size_t previous = std::numeric_limits<std::size_t>::max();
    for (std::uint64_t budget = 1'000; budget <= kLayeringBudget; budget *= 2) {
        const std::optional<SimplexLayering> result = NetworkSimplexLayers(400, g.edges, start, budget);
        if (!result) continue;
        const std::string what = "budget " + std::to_string(budget);
        ExpectValidLayering(g, g.edges, result->layer, what);
        const std::size_t span = TotalSpan(g.edges, result->layer);
        EXPECT_LE(span, previous) << what;
        previous = span;
        cutShort = cutShort || !result->optimal;
        optimal = optimal || result->optimal;
    }
    EXPECT_TRUE(cutShort) << "no budget stopped the pivots: the case tests nothing";
    EXPECT_TRUE(optimal);
}

// Random DAGs of 5,000 nodes with 1.5 edges per node: choosing the leaving
// edge among a few negative cut values alone stalls there (up to 1.3 billion
// steps to the optimum); the search that compares every tree edge once the
// pivots outnumber the nodes reaches it within the budget, and so the least
// optimum, which no start changes.
TEST(NetworkSimplex, ReachesTheOptimumOnLargeRandomDagsWithinTheBudget) {
    for (const std::uint64_t seed : {3u, 13u}) {
        const Graph g = families::RandomDag(5000, 1.5, seed);
        const std::vector<std::size_t> start = PromotedLongestPath(5000, g.edges);
        const std::optional<SimplexLayering> result = NetworkSimplexLayers(5000, g.edges, start, kLayeringBudget);
        const std::string what = "seed " + std::to_string(seed);
        ASSERT_TRUE(result.has_value()) << what;
        EXPECT_TRUE(result->optimal) << what << ": stopped after " << result->pivots << " pivots";
        EXPECT_GT(result->pivots, 5000u) << what << ": the pivots never outnumbered the nodes, the case tests nothing";
        ExpectValidLayering(g, g.edges, result->layer, what);
    }
}

class NetworkSimplexOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

// Never longer than its start; valid.
TEST_P(NetworkSimplexOverFamilies, NoLongerThanItsStartAndEachComponentFromZero) {
    const Graph& g = GetParam().graph;
    const std::vector<Edge> edges = BreakCycles(g);
    const std::vector<std::size_t> start = PromotedLongestPath(g.boxes.size(), edges);
    const std::optional<SimplexLayering> result = NetworkSimplexLayers(g.boxes.size(), edges, start, kLayeringBudget);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->optimal);
    EXPECT_LE(TotalSpan(edges, result->layer), TotalSpan(edges, start));
    ExpectValidLayering(g, edges, result->layer, "optimum");
}

INSTANTIATE_TEST_SUITE_P(Families, NetworkSimplexOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

}  // namespace
}  // namespace qor::layout
