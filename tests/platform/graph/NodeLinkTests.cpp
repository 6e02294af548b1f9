/*
 * Checks how nodes, links, connectors and the graph refer to each other, and what is left when one
 * of them is disconnected or destroyed. A link reaches its nodes through two connectors, one for
 * each end, and a node derives its neighbour and link lists from the connectors added to it.
 * Getters hand out references that the caller must release, so the tests either adopt them or call
 * Release. The later tests cover node boxes, graph membership, layout and the text dump.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "GraphBuilder.h"
#include "QORIMdgGraphManager.h"
#include "QORMdgLinkImpl.h"

namespace {

using qor::layout::Edge;
using qor::layout::Graph;

// a -> b, c -> a: a has one link each way.
class ThreeNodes : public ::testing::Test {
protected:
    // Boxes and edges become nodes and links in the same order, so index 0 is a, and links[0] is
    // the edge from a to b.
    void SetUp() override {
        Graph plain;
        plain.boxes.assign(3, qor::layout::Box{});
        plain.edges = {Edge{0, 1}, Edge{2, 0}};
        built = Build(plain);
        a = built.nodes[0];
        b = built.nodes[1];
        c = built.nodes[2];
        ab = built.links[0];
        ca = built.links[1];
    }

    // A list given to a getter holds junk first: the getter must empty it.
    template <class Interface>
    std::vector<Interface*> Ask(HRESULT (QORIMdgNode::*getter)(QORListValQORBaseUnknown_var&), QORIMdgNode* node) {
        // The returned pointers carry no reference once this list is gone. Nodes and links stay
        // valid because the fixture holds them; the connector test only counts its result.
        QORListValQORBaseUnknown_var list;
        list.Append(QORBaseUnknown_var(built.graph.get()));
        EXPECT_EQ(S_OK, (node->*getter)(list));
        return Items<Interface>(list);
    }

    // Adopt takes over the reference that GetNode hands out, so the caller needs no Release.
    static QORIMdgNode_var NodeAt(QORIMdgLink* link, int end) {
        QORIMdgNode* node = nullptr;
        link->GetNode(end, node);
        return QORIMdgNode_var::Adopt(node);
    }

    BuiltGraph built;
    QORIMdgNode_var a, b, c;
    QORIMdgLink_var ab, ca;
};

using Nodes = std::vector<QORIMdgNode*>;
using Links = std::vector<QORIMdgLink*>;

TEST_F(ThreeNodes, EachNodeListsItsLinksAndNeighboursByDirection) {
    EXPECT_EQ(Nodes{b}, Ask<QORIMdgNode>(&QORIMdgNode::GetOutgoingNodes, a));
    EXPECT_EQ(Nodes{c}, Ask<QORIMdgNode>(&QORIMdgNode::GetIncomingNodes, a));
    EXPECT_EQ(Links{ab}, Ask<QORIMdgLink>(&QORIMdgNode::GetOutgoingLinks, a));
    EXPECT_EQ(Links{ca}, Ask<QORIMdgLink>(&QORIMdgNode::GetIncomingLinks, a));
    // Vector equality checks the order as well: ab was added before ca, so b comes before c.
    EXPECT_EQ((Nodes{b, c}), Ask<QORIMdgNode>(&QORIMdgNode::GetConnectedNodes, a));
    EXPECT_EQ((Links{ab, ca}), Ask<QORIMdgLink>(&QORIMdgNode::GetConnectedLinks, a));
    // One is the from end of ab, the other the to end of ca.
    EXPECT_EQ(2u, Ask<QORIMdgConnector>(&QORIMdgNode::GetConnectors, a).size());

    EXPECT_EQ(Nodes{a}, Ask<QORIMdgNode>(&QORIMdgNode::GetIncomingNodes, b));
    EXPECT_EQ(Links{ab}, Ask<QORIMdgLink>(&QORIMdgNode::GetIncomingLinks, b));
    EXPECT_EQ(Nodes{}, Ask<QORIMdgNode>(&QORIMdgNode::GetOutgoingNodes, b));
    EXPECT_EQ(Nodes{a}, Ask<QORIMdgNode>(&QORIMdgNode::GetOutgoingNodes, c));
    EXPECT_EQ(Links{}, Ask<QORIMdgLink>(&QORIMdgNode::GetIncomingLinks, c));
}

TEST_F(ThreeNodes, LinkEndsNameTheirNodes) {
    EXPECT_EQ(a.get(), NodeAt(ab, QORMdgFrom).get());
    EXPECT_EQ(b.get(), NodeAt(ab, QORMdgTo).get());
    for (int end : {QORMdgFrom, QORMdgTo}) {
        QORIMdgConnector* connector = nullptr;
        ASSERT_EQ(S_OK, ab->GetConnector(end, connector));
        const auto held = QORIMdgConnector_var::Adopt(connector);
        EXPECT_EQ(end, held->GetEnd());
        QORIMdgLink* link = nullptr;
        ASSERT_EQ(S_OK, held->GetLink(link));
        // The getter must return the very same link object, so pointers are compared; the extra
        // reference is then given back by hand.
        EXPECT_EQ(ab.get(), link);
        link->Release();
    }
}

TEST_F(ThreeNodes, DisconnectedNodeAndItsNeighboursNoLongerListEachOther) {
    EXPECT_EQ(S_OK, a->Disconnect());
    EXPECT_EQ(0, a->IsInitialized());
    for (auto getter :
         {&QORIMdgNode::GetConnectors, &QORIMdgNode::GetConnectedLinks, &QORIMdgNode::GetConnectedNodes}) {
        EXPECT_TRUE(Ask<QORBaseUnknown>(getter, a).empty());
    }
    EXPECT_TRUE(Ask<QORBaseUnknown>(&QORIMdgNode::GetConnectedNodes, b).empty());
    EXPECT_TRUE(Ask<QORBaseUnknown>(&QORIMdgNode::GetConnectedLinks, c).empty());
    // The far ends are empty too: b no longer answers for ab, nor c for ca. Disconnecting a node
    // therefore takes its links off the neighbours as well, though the link objects live on in the
    // fixture.
    for (QORIMdgLink* link : {ab.get(), ca.get()}) {
        for (int end : {QORMdgFrom, QORMdgTo}) {
            QORIMdgNode* node = a;  // preset: the out-parameter must be cleared
            EXPECT_EQ(E_FAIL, link->GetNode(end, node));
            EXPECT_EQ(nullptr, node);
        }
    }
}

TEST_F(ThreeNodes, DisconnectedLinkLeavesBothNodes) {
    EXPECT_EQ(S_OK, ab->Disconnect());
    EXPECT_EQ(Nodes{}, Ask<QORIMdgNode>(&QORIMdgNode::GetOutgoingNodes, a));
    EXPECT_EQ(Links{}, Ask<QORIMdgLink>(&QORIMdgNode::GetIncomingLinks, b));
    // Only the disconnected link goes; the other link of a is untouched.
    EXPECT_EQ(Links{ca}, Ask<QORIMdgLink>(&QORIMdgNode::GetConnectedLinks, a));
}

TEST_F(ThreeNodes, OutParametersCarryExactlyOneReferenceForTheCaller) {
    QORIMdgConnector* connector = nullptr;
    // Baselines are taken before the first getter runs, so a count that a getter raises on the
    // wrong object shows up in the later comparisons.
    const unsigned long linkCount = ab->GetRefCount();
    const unsigned long nodeCount = b->GetRefCount();
    ASSERT_EQ(S_OK, ab->GetConnector(QORMdgTo, connector));
    const unsigned long connectorCount = connector->GetRefCount();
    EXPECT_EQ(3u, connectorCount);  // the link, node b, and the caller

    QORIMdgNode* node = nullptr;
    ASSERT_EQ(S_OK, ab->GetNode(QORMdgTo, node));
    // The variable node is a plain pointer, so the one extra count is the caller's and has to be
    // released before the next getter reuses the variable.
    EXPECT_EQ(nodeCount + 1, node->GetRefCount());
    node->Release();
    ASSERT_EQ(S_OK, connector->GetOwnerNode(node));
    EXPECT_EQ(nodeCount + 1, node->GetRefCount());
    node->Release();
    QORIMdgLink* link = nullptr;
    ASSERT_EQ(S_OK, connector->GetLink(link));
    EXPECT_EQ(linkCount + 1, link->GetRefCount());
    link->Release();
    QORIMdgGraphManager* manager = nullptr;
    const unsigned long graphCount = built.graph->GetRefCount();
    ASSERT_EQ(S_OK, b->GetGraphManager(manager));
    EXPECT_EQ(built.graph.get(), manager);
    EXPECT_EQ(graphCount + 1, manager->GetRefCount());
    manager->Release();

    // With every borrowed reference returned, the counts must be back where they began. The
    // connector's own count still includes the caller's reference, released last.
    EXPECT_EQ(connectorCount, connector->GetRefCount());
    EXPECT_EQ(nodeCount, b->GetRefCount());
    EXPECT_EQ(linkCount, ab->GetRefCount());
    connector->Release();
}

TEST(MdgLink, IsActivatedOnlyWhenMadeWithFlagOne) {
    // The flag is matched against exactly 1, not tested for non-zero: 2 and -1 give an inactive
    // link.
    const struct {
        int flag;
        unsigned char activated;
    } rows[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}};
    for (const auto& row : rows) {
        const auto link = QORIMdgLink_var::Adopt(new QORMdgLinkImpl("l", row.flag));
        EXPECT_EQ(row.activated, link->IsActivated()) << "flag " << row.flag;
        EXPECT_EQ(QORUnicodeString("l"), link->GetName());
    }
}

TEST(MdgLink, ConnectorsExistFromTheFirstInitializeOn) {
    const auto link = QORIMdgLink_var::Adopt(new QORMdgLinkImpl("l", 1));
    QORIMdgConnector* connector = nullptr;
    EXPECT_EQ(E_FAIL, link->GetConnector(QORMdgFrom, connector));
    EXPECT_EQ(nullptr, connector);
    ASSERT_EQ(S_OK, link->Initialize());
    ASSERT_EQ(S_OK, link->GetConnector(QORMdgFrom, connector));
    const auto first = QORIMdgConnector_var::Adopt(connector);
    // A repeated Initialize reports S_FALSE and keeps the connectors; making new ones would strand
    // those already added to nodes.
    EXPECT_EQ(S_FALSE, link->Initialize());
    ASSERT_EQ(S_OK, link->GetConnector(QORMdgFrom, connector));
    EXPECT_EQ(first.get(), connector);
    connector->Release();
    // The variable still holds the pointer released above, so the null check shows that an invalid
    // end clears it too.
    EXPECT_EQ(E_INVALIDARG, link->GetConnector(2, connector));
    EXPECT_EQ(nullptr, connector);
}

// Two nodes and a link held only by the test, so either side can die first.
class LoneLink : public ::testing::Test {
protected:
    void SetUp() override {
        // Other tests may have destroyed counted nodes already, so Destroyed() works with the
        // difference from this snapshot.
        before = TestLifeCounts();
        // Has to come first: until then GetConnector fails and there would be nothing to add to
        // the nodes.
        link->Initialize();
        for (auto [end, node] : {std::pair{QORMdgFrom, from.get()}, std::pair{QORMdgTo, to.get()}}) {
            QORIMdgConnector* connector = nullptr;
            link->GetConnector(end, connector);
            ends[end] = QORIMdgConnector_var::Adopt(connector);
            ASSERT_EQ(S_OK, node->AddConnector(connector));
        }
    }
    int Destroyed() const { return TestLifeCounts().destroyed - before.destroyed; }

    LifeCounts before;
    QORIMdgNode_var from = QORIMdgNode_var::Adopt(new CountedNode);
    QORIMdgNode_var to = QORIMdgNode_var::Adopt(new CountedNode);
    QORIMdgLink_var link = QORIMdgLink_var::Adopt(new QORMdgLinkImpl("l", 1));
    // Indexed by link end. Holding the connectors here lets the tests question them after their
    // link or node has died.
    QORIMdgConnector_var ends[2];
};

TEST_F(LoneLink, NodeThatDiesClearsTheBackPointerOfItsConnector) {
    // Drops the last reference to the node. A destroyed count of 1 shows that the connector
    // doesn't own its node, even though the node holds a reference to the connector.
    to = nullptr;
    ASSERT_EQ(1, Destroyed());
    QORIMdgNode* node = nullptr;
    EXPECT_EQ(E_FAIL, ends[QORMdgTo]->GetOwnerNode(node));
    EXPECT_EQ(E_FAIL, link->GetNode(QORMdgTo, node));
    QORListValQORBaseUnknown_var list;
    from->GetOutgoingNodes(list);
    // The link has lost its far node, so it yields no neighbour, but it still counts as an
    // outgoing link below.
    EXPECT_EQ(0, list.Size());
    from->GetOutgoingLinks(list);
    EXPECT_EQ(1, list.Size());  // the link still starts here
}

TEST_F(LoneLink, LinkThatDiesLeavesItsNodes) {
    // The connectors survive in ends, yet the dying link takes them off both nodes and clears
    // their pointers to link and node.
    link = nullptr;
    QORListValQORBaseUnknown_var list;
    from->GetConnectors(list);
    EXPECT_EQ(0, list.Size());
    to->GetIncomingLinks(list);
    EXPECT_EQ(0, list.Size());
    QORIMdgLink* gone = nullptr;
    EXPECT_EQ(E_FAIL, ends[QORMdgFrom]->GetLink(gone));
    QORIMdgNode* owner = nullptr;
    EXPECT_EQ(E_FAIL, ends[QORMdgFrom]->GetOwnerNode(owner));
}

TEST_F(LoneLink, AConnectorBelongsToOneNodeAtATime) {
    // Adding again to the same node is harmless and gives S_FALSE, while another node is refused
    // until the owner removes the connector. Removal through a node that isn't the owner fails as
    // well.
    EXPECT_EQ(S_FALSE, from->AddConnector(ends[QORMdgFrom]));
    EXPECT_EQ(E_FAIL, to->AddConnector(ends[QORMdgFrom]));
    EXPECT_EQ(E_POINTER, to->AddConnector(nullptr));
    EXPECT_EQ(E_FAIL, to->RemoveConnector(ends[QORMdgFrom]));
    EXPECT_EQ(S_OK, from->RemoveConnector(ends[QORMdgFrom]));
    EXPECT_EQ(S_OK, to->AddConnector(ends[QORMdgFrom]));
    QORListValQORBaseUnknown_var list;
    to->GetIncomingNodes(list);  // the link now runs from to to to
    ASSERT_EQ(1, list.Size());
    // The list counts from 1. Both ends now sit on the same node, so it is its own incoming
    // neighbour.
    EXPECT_TRUE(list[1]->IsEqual(to));
}

TEST(MdgNode, SelfLoopIsListedOnceEachWay) {
    Graph plain;
    plain.boxes.assign(1, qor::layout::Box{});
    plain.edges = {Edge{0, 0}};
    BuiltGraph built = Build(plain);
    QORListValQORBaseUnknown_var list;
    for (auto getter :
         {&QORIMdgNode::GetIncomingNodes, &QORIMdgNode::GetOutgoingNodes, &QORIMdgNode::GetConnectedNodes,
          &QORIMdgNode::GetIncomingLinks, &QORIMdgNode::GetOutgoingLinks, &QORIMdgNode::GetConnectedLinks}) {
        (built.nodes[0]->*getter)(list);
        // Both connectors of the loop belong to this node, so the connected lists must not count
        // it twice. The list is reused without clearing, so a getter that only appended would make
        // the size grow.
        EXPECT_EQ(1, list.Size());
    }
}

TEST(MdgNode, IncludeCoordsAcceptsTheBoxWithItsEdges) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr int kIn = QORMdgInsideBox;
    constexpr int kEdge = QORMdgOnBoxBorder;
    // Each row is tried against a box from (10, 20) to (30, 40). Points on an edge or corner give
    // the border value, points within give the inside value, and a miss gives 0. A NaN in either
    // coordinate is a miss, even when the other one lies in range.
    const struct {
        const char* name;
        double x, y;
        int hit;
    } rows[] = {
        {"inside", 15, 25, kIn},
        {"top-left corner", 10, 20, kEdge},
        {"bottom-right corner", 30, 40, kEdge},
        {"left edge", 10, 30, kEdge},
        {"bottom edge", 20, 40, kEdge},
        {"just inside", 10.001, 39.999, kIn},
        {"just left", 9.999, 30, 0},
        {"just below", 15, 40.001, 0},
        {"far outside", -100, -100, 0},
        {"NaN x", nan, 30, 0},
        {"NaN y", 15, nan, 0},
    };
    const auto node = QORIMdgNode_var::Adopt(new QORMdgNodeAdapter);
    // The same point is a hit once the box is set, so this miss comes from the missing box alone.
    EXPECT_EQ(0, node->IncludeCoords(15, 25)) << "unset box";
    node->SetPoints(QORMathPoint2D(10, 20), QORMathPoint2D(30, 40));
    for (const auto& row : rows) EXPECT_EQ(row.hit, node->IncludeCoords(row.x, row.y)) << row.name;
}

TEST(MdgNode, PointsAreTheStoredCornersOrNull) {
    const auto node = QORIMdgNode_var::Adopt(new QORMdgNodeAdapter);
    // Its address marks the out-parameters: a failed GetPoints must null the first two and leave
    // the third alone.
    QORMathPoint2D untouched;
    QORMathPoint2D* p1 = &untouched;
    QORMathPoint2D* p2 = &untouched;
    QORMathPoint2D* p3 = &untouched;
    EXPECT_EQ(E_FAIL, node->GetPoints(p1, p2, p3));
    EXPECT_EQ(nullptr, p1);
    EXPECT_EQ(nullptr, p2);
    EXPECT_EQ(&untouched, p3);
    QORMathPoint2D corners[4];
    EXPECT_EQ(E_FAIL, node->GetBoundingLines(corners));

    node->SetPoints(QORMathPoint2D(1, 2), QORMathPoint2D(5, 9));
    ASSERT_EQ(S_OK, node->GetPoints(p1, p2, p3));
    EXPECT_EQ(QORMathPoint2D(1, 2), *p1);
    EXPECT_EQ(QORMathPoint2D(5, 9), *p2);
    node->SetPoints(QORMathPoint2D(3, 4), QORMathPoint2D(6, 7));
    // p1 was not fetched again after the second SetPoints, so it must point at the node's own
    // storage rather than at a copy.
    EXPECT_EQ(QORMathPoint2D(3, 4), *p1) << "the pointers follow the stored box";
    ASSERT_EQ(S_OK, node->GetBoundingLines(corners));
    // Starts at the top left corner. With y growing downwards, (3, 4), (6, 4), (6, 7), (3, 7) runs
    // clockwise on screen.
    const QORMathPoint2D clockwise[4] = {{3, 4}, {6, 4}, {6, 7}, {3, 7}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(clockwise[i], corners[i]) << i;
    EXPECT_EQ(nullptr, node->GetUnderlyingObject().get());
}

TEST(MdgGraph, LinksOnlyItsOwnNodesAndForgetsThemWhenItDies) {
    auto graph = QORVar<QORMdgGraph>::Adopt(new QORMdgGraph);
    const auto inside = QORIMdgNode_var::Adopt(new QORMdgNodeAdapter);
    const auto outside = QORIMdgNode_var::Adopt(new QORMdgNodeAdapter);
    EXPECT_EQ(S_OK, graph->AddNode(inside));
    EXPECT_EQ(1, inside->IsInitialized());
    EXPECT_EQ(S_FALSE, graph->AddNode(inside));
    QORMdgLinkImpl preset("preset", 1);
    QORIMdgLink* link = &preset;  // must be cleared
    // Both ends must belong to the graph, and outside was never added. The preset link lives on
    // the stack, so AddLink may overwrite the pointer but must not release what it pointed to.
    EXPECT_EQ(E_INVALIDARG, graph->AddLink(inside, outside, "x", &link));
    EXPECT_EQ(nullptr, link);
    QORListValQORBaseUnknown_var list;
    // A refused link leaves nothing half made: none in the graph, and no connector on the node
    // that did belong to it.
    graph->GetLinks(list);
    EXPECT_EQ(0, list.Size());
    inside->GetConnectors(list);
    EXPECT_EQ(0, list.Size());

    // The node outlives its graph here, so the graph has to clear the node's pointer to it while
    // dying.
    graph = nullptr;
    QORIMdgGraphManager* manager = nullptr;
    EXPECT_EQ(E_FAIL, inside->GetGraphManager(manager));
    EXPECT_EQ(nullptr, manager);
}

TEST(MdgGraph, PerformLayoutPlacesEveryNodeInLayers) {
    Graph plain;
    plain.boxes = {qor::layout::Box{10, 20}, qor::layout::Box{}};
    plain.edges = {Edge{0, 1}};
    BuiltGraph built = Build(plain);
    ASSERT_EQ(S_OK, built.graph->PerformLayout());
    QORMathPoint2D* p[2][3] = {};
    // Both nodes must have corners after the layout, including the one with a default box.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(S_OK, built.nodes[i]->GetPoints(p[i][0], p[i][1], p[i][2]));
    // Compares the top of node 1 with the bottom of node 0, so the boxes may not overlap
    // vertically.
    EXPECT_GT(p[1][0]->y, p[0][1]->y) << "the link points down";
}

TEST(MdgGraph, DumpDescribesEveryNode) {
    Graph plain;
    plain.boxes = {qor::layout::Box{10, 20}, qor::layout::Box{10, 20}};
    plain.edges = {Edge{0, 1}};
    BuiltGraph built = Build(plain);
    std::ostringstream out;
    built.graph->Dump(out);
    // No layout has run, so both boxes still lie at the origin. The one link counts as out for
    // node 0 and as in for node 1. The whole text is compared, so a change to the dump format has
    // to be made here too.
    EXPECT_EQ("graph: 2 nodes, 1 links\n"
              "QORMdgNodeAdapter (0, 0)-(10, 20) in:0 out:1\n"
              "QORMdgNodeAdapter (0, 0)-(10, 20) in:1 out:0\n",
              out.str());
}

}  // namespace
