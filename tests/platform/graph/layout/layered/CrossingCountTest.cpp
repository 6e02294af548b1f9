/*
 * Checks CountCrossings in two ways: against a slow count over pairs of arcs, and against totals
 * worked by hand. Each family graph is taken through the stages up to ordering once per seed, its
 * layers are shuffled, and both counts then read the same graph. The hand-made table pins down how
 * shared ends and weights count.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "LayeredStages.h"
#include "layered/CrossingCount.h"

namespace qor::layout {
namespace {

// Every pair of arcs between two layers, compared directly.
std::uint64_t BruteForceCrossings(const LayeredGraph& g) {
    std::uint64_t total = 0;
    for (std::size_t u = 0; u < g.nodes.size(); ++u) {
        for (const Arc& a : g.down[u]) {
            for (std::size_t w = 0; w < g.nodes.size(); ++w) {
                // Only nodes to the right of u in its own layer are taken, so a pair of arcs is
                // met once and two arcs leaving the same node are not compared.
                if (g.nodes[w].layer != g.nodes[u].layer || g.position[w] <= g.position[u]) {
                    continue;
                }
                for (const Arc& b : g.down[w]) {
                    // The comparison is strict, so arcs that end at one lower node add nothing.
                    if (g.position[b.node] < g.position[a.node]) {
                        // An arc stands for as many edges as its weight: weights 2 and 3 give 6
                        // crossings. The cast makes the product 64 bits wide.
                        total += static_cast<std::uint64_t>(a.weight) * b.weight;
                    }
                }
            }
        }
    }
    return total;
}

// Random orders expose miscounts that a well-ordered graph would hide.
void Scramble(LayeredGraph& g, std::uint64_t seed) {
    families::SeededRandom random(seed);
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        std::vector<std::size_t>& layer = g.layers[k];
        for (std::size_t i = layer.size(); i > 1; --i) {
            std::swap(layer[i - 1], layer[random.Below(i)]);
        }
        // The swaps change only the layer's list, while BruteForceCrossings compares g.position,
        // so the positions have to follow before anything is counted.
        g.Renumber(k);
    }
}

class CrossingCountOverFamilies : public ::testing::TestWithParam<families::NamedGraph> {};

TEST_P(CrossingCountOverFamilies, MatchesPairwiseCountInScrambledOrders) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        LayeredGraph g = stages::UpToOrdering(GetParam().graph);
        Scramble(g, seed);
        EXPECT_EQ(CountCrossings(g), BruteForceCrossings(g)) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, CrossingCountOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

TEST(CrossingCount, SmallLayerPairsCountedByHand) {
    struct Case {
        const char* name;
        std::vector<Edge> edges;  // boxes 0, 1 in layer 0; 2, 3 in layer 1, in index order
        std::uint64_t crossings;
    };
    const Case cases[] = {
        {"parallel arcs", {{0, 2}, {1, 3}}, 0},
        {"one crossing", {{0, 3}, {1, 2}}, 1},
        {"complete bipartite", {{0, 2}, {0, 3}, {1, 2}, {1, 3}}, 1},
        {"shared end does not cross", {{0, 3}, {1, 3}}, 0},
        {"weights multiply", {{0, 3}, {0, 3}, {1, 2}, {1, 2}, {1, 2}}, 6},
    };
    for (const Case& c : cases) {
        const Graph g{families::Boxes(4).boxes, c.edges};
        const LayeredGraph lg = MakeLayeredGraph(g, g.edges, {0, 0, 1, 1});
        EXPECT_EQ(CountCrossings(lg), c.crossings) << c.name;
    }
}

}  // namespace
}  // namespace qor::layout
