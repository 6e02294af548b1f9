/*
 * Builds graphs through Build, gives up the graph, node and link handles in a chosen order, and
 * compares the number of live counted objects with a baseline taken before the test. A long chain
 * covers the depth of destruction, and small cyclic shapes show that cycles do not keep their own
 * nodes alive. Further tests use links and connectors that callers still hold after the nodes were
 * disconnected or the graph was dropped, and expect E_FAIL from them.
 */
#include <gtest/gtest.h>

#include <string>

#include "GraphBuilder.h"
#include "LayoutGraphFamilies.h"

namespace {

namespace families = qor::layout::families;

class GraphOwnership : public ::testing::Test {
protected:
    // The baseline makes Alive() count only what the running test created, so objects left over
    // from an earlier test do not shift its result.
    void SetUp() override { before = TestLifeCounts(); }
    int Alive() const { return TestLifeCounts().alive() - before.alive(); }
    LifeCounts before;
};

// Who lets go of the chain last. Nodes and links never hold each other, so
// every order destroys the objects one by one; a design that recursed along
// the chain would overflow the stack here.
enum class LastHolder { Graph, NodeHandles, LinkHandles };

class LongChain : public GraphOwnership, public ::testing::WithParamInterface<LastHolder> {};

TEST_P(LongChain, IsReleasedWithoutRecursingAlongIt) {
    constexpr int kNodes = 200000;
    {
        BuiltGraph built = Build(families::Path(kNodes), false);
        // Without this check a Build that made nothing would pass the final test for zero. The
        // count equals the number of nodes, so links do not add to it.
        ASSERT_EQ(kNodes, Alive());
        // Each case drops two of the three holders by hand. The third goes when built leaves the
        // inner block, which is where the chain must come apart.
        switch (GetParam()) {
            case LastHolder::Graph:
                built.nodes.clear();
                built.links.clear();
                break;
            case LastHolder::NodeHandles:
                built.graph = nullptr;
                built.links.clear();
                break;
            case LastHolder::LinkHandles:
                built.graph = nullptr;
                built.nodes.clear();
                // The link handles are still held here, yet the count is already zero: a link does
                // not keep its end nodes alive.
                EXPECT_EQ(0, Alive());
                break;
        }
    }
    EXPECT_EQ(0, Alive());
}

std::string HolderName(const ::testing::TestParamInfo<LastHolder>& param) {
    // Indexed by the enumerator's value, so the order must match LastHolder; LinkHandles is 2 and
    // picks the third name.
    const char* names[] = {"Graph", "NodeHandles", "LinkHandles"};
    return names[static_cast<int>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(Holders, LongChain,
                         ::testing::Values(LastHolder::Graph, LastHolder::NodeHandles, LastHolder::LinkHandles),
                         HolderName);

struct Shape {
    const char* name;
    qor::layout::Graph graph;
};

class CyclicGraphs : public GraphOwnership, public ::testing::WithParamInterface<Shape> {};

// LeakSanitizer checks what the counts cannot: links and connectors.
TEST_P(CyclicGraphs, DieWithTheirGraph) {
    BuiltGraph built = Build(GetParam().graph);
    built.nodes.clear();
    built.links.clear();
    built.graph = nullptr;
    EXPECT_EQ(0, Alive());
}

TEST_P(CyclicGraphs, DieAfterEveryNodeWasDisconnected) {
    BuiltGraph built = Build(GetParam().graph);
    for (const auto& node : built.nodes) EXPECT_EQ(S_OK, node->Disconnect());
    // The link handles outlive the disconnection and must still answer calls, with E_FAIL instead
    // of a node.
    for (const auto& link : built.links) {
        QORIMdgNode* node = nullptr;
        EXPECT_EQ(E_FAIL, link->GetNode(QORMdgFrom, node));
    }
    built = BuiltGraph();
    EXPECT_EQ(0, Alive());
}

TEST_P(CyclicGraphs, LeaveConnectorsHeldByCallersDetached) {
    BuiltGraph built = Build(GetParam().graph);
    ASSERT_FALSE(built.links.empty());
    QORIMdgConnector* connector = nullptr;
    // front() needs a non-empty vector, hence the assertion above. The connector is then held by
    // kept alone on the caller's side, beyond the life of built.
    built.links.front()->GetConnector(QORMdgTo, connector);
    const auto kept = QORIMdgConnector_var::Adopt(connector);
    built = BuiltGraph();
    EXPECT_EQ(0, Alive());
    QORIMdgNode* node = nullptr;
    QORIMdgLink* link = nullptr;
    EXPECT_EQ(E_FAIL, kept->GetOwnerNode(node));
    EXPECT_EQ(E_FAIL, kept->GetLink(link));
}

std::vector<Shape> Shapes() {
    qor::layout::Graph twoWay = families::Boxes(2);
    // Boxes 0 and 1 point at each other and box 1 also points at itself, the smallest shape with
    // both kinds of cycle.
    twoWay.edges = {{0, 1}, {1, 0}, {1, 1}};
    return {{"Cycle", families::Cycle(50)},
            {"DigraphWithSelfLoops", families::RandomDigraph(60, 3.0, 7)},
            {"ParallelCycle", families::WithParallelEdges(families::Cycle(10), 3)},
            {"TwoWayAndSelfLoop", twoWay}};
}

std::string ShapeName(const ::testing::TestParamInfo<Shape>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Shapes, CyclicGraphs, ::testing::ValuesIn(Shapes()), ShapeName);

}  // namespace
