/*
 * Checks that BreakCycles returns an acyclic edge list, over whole graph families and over small
 * cases with a known number of reversals. Results are matched to the input by position: self-loops
 * are skipped and the other edges must keep their order, so the k-th non-loop edge is compared
 * with the k-th result. On families with cycles an edge may come back turned round; on acyclic
 * ones it may not.
 */
#include <gtest/gtest.h>

#include "LayeredStages.h"

namespace qor::layout {
namespace {

using families::NamedGraph;

class CycleRemovalOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

TEST_P(CycleRemovalOverFamilies, ResultIsAcyclicAndKeepsEveryNonLoopEdgeInOrder) {
    const Graph& g = GetParam().graph;
    const std::vector<Edge> result = BreakCycles(g);
    EXPECT_TRUE(families::IsAcyclic(g.boxes.size(), result));

    std::size_t next = 0;
    for (const Edge& e : g.edges) {
        if (e.from == e.to) {
            continue;
        }
        // A result that is too short must stop the test here, since the next line would read past
        // its end. The check after the loop catches one that is too long.
        ASSERT_LT(next, result.size());
        const Edge& r = result[next++];
        const bool same = r.from == e.from && r.to == e.to;
        const bool reversed = r.from == e.to && r.to == e.from;
        EXPECT_TRUE(same || reversed) << "edge " << e.from << "->" << e.to;
    }
    EXPECT_EQ(next, result.size());
}

INSTANTIATE_TEST_SUITE_P(Families, CycleRemovalOverFamilies, ::testing::ValuesIn(families::StandardFamilies()),
                         stages::FamilyName);

class CycleRemovalOverAcyclicFamilies : public ::testing::TestWithParam<NamedGraph> {};

TEST_P(CycleRemovalOverAcyclicFamilies, LeavesEveryEdgeAsItWas) {
    const Graph& g = GetParam().graph;
    std::vector<Edge> expected;
    for (const Edge& e : g.edges) {
        if (e.from != e.to) {
            expected.push_back(e);
        }
    }
    const std::vector<Edge> result = BreakCycles(g);
    ASSERT_EQ(result.size(), expected.size());
    for (std::size_t i = 0; i < result.size(); ++i) {
        EXPECT_EQ(result[i].from, expected[i].from);
        EXPECT_EQ(result[i].to, expected[i].to);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, CycleRemovalOverAcyclicFamilies, ::testing::ValuesIn(stages::AcyclicFamilies()),
                         stages::FamilyName);

// Relies on the order and the self-loop rule checked above. Comparing `from` is enough, because a
// non-loop edge changes its source when reversed: 0->1 returned as 1->0 counts one.
std::size_t ReversedCount(const Graph& g) {
    const std::vector<Edge> result = BreakCycles(g);
    std::size_t reversed = 0;
    std::size_t next = 0;
    for (const Edge& e : g.edges) {
        if (e.from != e.to) {
            reversed += result[next++].from != e.from ? 1 : 0;
        }
    }
    return reversed;
}

// The greedy heuristic should find the minimum on these small cases.
TEST(CycleRemoval, ReversesFewEdges) {
    struct Case {
        const char* name;
        Graph graph;
        std::size_t reversed;
    };
    const Graph boxes4 = families::Boxes(4);
    // In the chain, 3->0 lies on every cycle, so turning it alone is enough. The two cycles
    // through node 0 have no edge in common, so each needs a reversal of its own.
    const Case cases[] = {
        {"one long cycle", families::Cycle(7), 1},
        {"two-cycle", Graph{families::Boxes(2).boxes, {{0, 1}, {1, 0}}}, 1},
        {"two-cycle, one side doubled", Graph{families::Boxes(2).boxes, {{0, 1}, {1, 0}, {0, 1}}}, 1},
        {"chain with one back edge", Graph{boxes4.boxes, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}}}, 1},
        {"two cycles sharing a node", Graph{families::Boxes(5).boxes, {{0, 1}, {1, 0}, {0, 2}, {2, 3}, {3, 0}}}, 2},
        {"self-loop on a cycle", Graph{families::Boxes(3).boxes, {{0, 0}, {0, 1}, {1, 2}, {2, 0}}}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReversedCount(c.graph), c.reversed) << c.name;
    }
}

}  // namespace
}  // namespace qor::layout
