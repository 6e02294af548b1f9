/*
 * Checks the route and label position that a link stores, and how two layout adapters write them.
 * The layered tests share one path: a graph is generated as plain boxes and edges, built into
 * nodes and links with the same indexes, laid out, then read back through node corners and link
 * routes. Label sizes and the focus layer are inputs, so they have to be set before DoLayout runs.
 * Route points are relative to the from node's top left corner, and y grows downwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "GraphBuilder.h"
#include "LayoutGraphFamilies.h"
#include "QORMdgAlgoLayoutSEMAdapter.h"
#include "QORMdgAlgoLayoutSugiyamaAdapter.h"

namespace {

namespace families = qor::layout::families;

using Releaser = decltype([](QORBaseUnknown* o) { o->Release(); });
template <class Algorithm>
using Owned = std::unique_ptr<Algorithm, Releaser>;

struct Corners {
    QORMathPoint2D topLeft;
    QORMathPoint2D bottomRight;
};

// Copies the corners, because GetPoints hands out pointers into the node. The node must already
// have a box: without one the pointers come back null and the return would dereference them.
Corners CornersOf(const QORIMdgNode_var& node) {
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    return {*p1, *p2};
}

// The x comparisons are strict, so corners don't count: for a box from (0, 0) to (10, 4), the
// point (5, 4) passes and (10, 4) fails.
bool OnTopOrBottomEdge(const QORMathPoint2D& p, const Corners& box) {
    const bool level = std::abs(p.y - box.topLeft.y) < 1e-9 || std::abs(p.y - box.bottomRight.y) < 1e-9;
    return level && p.x > box.topLeft.x && p.x < box.bottomRight.x;
}

TEST(LinkRoute, HoldsWhatWasSetAndForgetsANonFinitePosition) {
    const BuiltGraph built = Build(families::Path(2));
    const QORIMdgLink_var& link = built.links[0];
    double x = 1.0;
    double y = 1.0;
    EXPECT_TRUE(link->GetRoute().empty());
    EXPECT_FALSE(link->GetLabelPosition(x, y));
    link->SetRoute({{1.0, 2.0}, {3.0, 4.0}});
    EXPECT_EQ(link->GetRoute(), (std::vector<QORMathPoint2D>{{1.0, 2.0}, {3.0, 4.0}}));
    link->SetLabelSize(30.0, 12.0);
    link->GetLabelSize(x, y);
    EXPECT_EQ(x, 30.0);
    EXPECT_EQ(y, 12.0);
    link->SetLabelPosition(5.0, -6.0);
    ASSERT_TRUE(link->GetLabelPosition(x, y));
    EXPECT_EQ(x, 5.0);
    EXPECT_EQ(y, -6.0);
    // One non-finite coordinate is enough to drop the whole position, including the finite one set
    // before.
    link->SetLabelPosition(std::nan(""), 0.0);
    EXPECT_FALSE(link->GetLabelPosition(x, y));
}

// Bands around node 0 of a graph with cycles, so links run flat, upward and
// across bands; every third link labelled.
struct BandedGraph {
    BandedGraph() = default;
    explicit BandedGraph(qor::layout::Graph bands) : plain(std::move(bands)) {}

    // Must stay declared before built, whose initializer reads it. A graph passed to the
    // constructor replaces this default.
    qor::layout::Graph plain = families::WithBands(families::RandomDigraph(30, 1.5, 5), 0);
    BuiltGraph built = Build(plain);

    Owned<QORMdgAlgoLayoutSugiyamaAdapter> Layered() const {
        Owned<QORMdgAlgoLayoutSugiyamaAdapter> layered(new QORMdgAlgoLayoutSugiyamaAdapter);
        // The callback captures this, so the BandedGraph must outlive the adapter. A node is
        // matched through GetImpl(0), and its index finds the layer.
        layered->SetNodeLayers([this](QORIMdgNode* node) {
            for (std::size_t i = 0; i < built.nodes.size(); ++i) {
                if (built.nodes[i]->GetImpl(0) == node->GetImpl(0)) return plain.boxes[i].layer;
            }
            return -1;
        });
        return layered;
    }
};

TEST(LayeredAdapterRoutes, GivesEveryLinkARouteFromItsFromNodesBorderToItsToNodes) {
    BandedGraph g;
    for (std::size_t i = 0; i < g.built.links.size(); i += 3) g.built.links[i]->SetLabelSize(24.0, 10.0);
    ASSERT_EQ(S_OK, g.Layered()->DoLayout(g.built.graph, nullptr));
    for (std::size_t i = 0; i < g.plain.edges.size(); ++i) {
        const qor::layout::Edge& e = g.plain.edges[i];
        const std::vector<QORMathPoint2D>& route = g.built.links[i]->GetRoute();
        double x = 0.0;
        double y = 0.0;
        const bool labelled = g.built.links[i]->GetLabelPosition(x, y);
        // A self-loop gets neither route nor label position, even when its index is a multiple of
        // 3 and it was given a label size.
        if (e.from == e.to) {
            EXPECT_TRUE(route.empty()) << "link " << i;
            EXPECT_FALSE(labelled) << "link " << i;
            continue;
        }
        EXPECT_EQ(labelled, i % 3 == 0) << "link " << i;
        ASSERT_GE(route.size(), 2u) << "link " << i;
        const Corners from = CornersOf(g.built.nodes[e.from]);
        const Corners to = CornersOf(g.built.nodes[e.to]);
        // The last point is shifted by the from node's corner too, not the to node's: with that
        // corner at (100, 50), a stored (5, 20) becomes (105, 70).
        auto absolute = [&from](const QORMathPoint2D& p) {
            return QORMathPoint2D(p.x + from.topLeft.x, p.y + from.topLeft.y);
        };
        EXPECT_TRUE(OnTopOrBottomEdge(absolute(route.front()), from)) << "link " << i;
        EXPECT_TRUE(OnTopOrBottomEdge(absolute(route.back()), to)) << "link " << i;
    }
    // Given layers, top to bottom.
    for (std::size_t a = 0; a < g.plain.boxes.size(); ++a) {
        for (std::size_t b = 0; b < g.plain.boxes.size(); ++b) {
            if (g.plain.boxes[a].layer < 0 || g.plain.boxes[b].layer <= g.plain.boxes[a].layer) continue;
            EXPECT_LT(CornersOf(g.built.nodes[a]).bottomRight.y, CornersOf(g.built.nodes[b]).topLeft.y);
        }
    }
}

// A hub's band's flat links leave their nodes upward exactly when the hub's
// layer is the focus.
TEST(LayeredAdapterRoutes, FlatLinksAboveTheFocusLayerTurnAbove) {
    for (const bool focus : {false, true}) {
        BandedGraph g(families::HubBands(8, 0.3, 7));
        const int active = g.plain.boxes[0].layer;
        // The loop below looks only at layers 0 to active - 1, so an active layer of 0 would leave
        // it nothing to check.
        ASSERT_GT(active, 0);
        Owned<QORMdgAlgoLayoutSugiyamaAdapter> layered = g.Layered();
        if (focus) layered->SetFocusLayer(active);
        ASSERT_EQ(S_OK, layered->DoLayout(g.built.graph, nullptr));
        std::size_t flatAbove = 0;
        for (std::size_t i = 0; i < g.plain.edges.size(); ++i) {
            const qor::layout::Edge& e = g.plain.edges[i];
            const int layer = g.plain.boxes[e.from].layer;
            // Keeps links that stay within one layer above the hub's: with active at 2, a link
            // inside layer 1 counts, one from layer 1 to layer 2 does not.
            if (e.from == e.to || layer < 0 || layer >= active || g.plain.boxes[e.to].layer != layer) continue;
            ++flatAbove;
            const std::vector<QORMathPoint2D>& route = g.built.links[i]->GetRoute();
            ASSERT_GE(route.size(), 2u) << "link " << i;
            // Relative to the from node: its top edge is at y 0.
            EXPECT_EQ(route[1].y < route[0].y, focus) << "link " << i << (focus ? ", focus" : "");
        }
        EXPECT_GT(flatAbove, 0u);
    }
}

TEST(LayoutAdapterRoutes, TheForceLayoutClearsWhatALayeredOneLeft) {
    BandedGraph g;
    g.built.links[1]->SetLabelSize(24.0, 10.0);
    ASSERT_EQ(S_OK, g.Layered()->DoLayout(g.built.graph, nullptr));
    double x = 0.0;
    double y = 0.0;
    // Proves that there is a route and a label position to clear; otherwise the checks after the
    // force layout could pass for nothing.
    ASSERT_FALSE(g.built.links[1]->GetRoute().empty());
    ASSERT_TRUE(g.built.links[1]->GetLabelPosition(x, y));
    Owned<QORMdgAlgoLayoutSEMAdapter> force(new QORMdgAlgoLayoutSEMAdapter);
    ASSERT_EQ(S_OK, force->DoLayout(g.built.graph, nullptr));
    for (const QORIMdgLink_var& link : g.built.links) {
        EXPECT_TRUE(link->GetRoute().empty());
        EXPECT_FALSE(link->GetLabelPosition(x, y));
    }
}

}  // namespace
