/*
 * Checks where ArrangeConnectors puts the ends of a node's links on the border of its box, for the
 * layered and centre-line styles, for repeating the last style, for self-loops and for calls that
 * place nothing. A test describes boxes and edges as a plain graph, Build turns them into objects
 * under the same indexes, and one node is arranged. ExpectPositions then reads the connectors
 * back. Y grows downward, so the bottom edge of a box has the larger y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "GraphBuilder.h"

namespace {

using qor::layout::Box;
using qor::layout::Edge;
using qor::layout::Graph;

// Adopt takes over the reference GetConnector hands out, so it is released on return, after the
// point has been copied. A null point means the end was not placed and gives nullopt.
std::optional<QORMathPoint2D> PositionOf(QORIMdgLink* link, int end) {
    QORIMdgConnector* connector = nullptr;
    link->GetConnector(end, connector);
    const auto held = QORIMdgConnector_var::Adopt(connector);
    QORMathPoint2D* point = nullptr;
    held->GetPosition(point);
    return point ? std::optional(*point) : std::nullopt;
}

struct ExpectedEnd {
    const char* name;
    std::size_t link;
    int end;
    QORMathPoint2D position;
};

// A failed ASSERT leaves only this function: later rows are skipped, but the calling test goes on.
void ExpectPositions(const BuiltGraph& built, const std::vector<ExpectedEnd>& rows) {
    for (const auto& row : rows) {
        const auto position = PositionOf(built.links[row.link], row.end);
        ASSERT_TRUE(position.has_value()) << row.name;
        EXPECT_DOUBLE_EQ(row.position.x, position->x) << row.name;
        EXPECT_DOUBLE_EQ(row.position.y, position->y) << row.name;
    }
}

// Node 0, the box (100, 100)-(200, 140), links to boxes whose centres lie at
// x = 300, 150, 0, 150 (attached in that order) and from one centred at x = 50.
Graph FanBelowAndOneAbove() {
    Graph g;
    // A Box lists width, height, x, y, so Box{40, 40, -20, 300} has its centre at x = -20 + 40 / 2
    // = 0.
    g.boxes = {Box{100, 40, 100, 100}, Box{40, 40, 280, 300}, Box{40, 40, 130, 300},
               Box{40, 40, -20, 300},  Box{20, 40, 140, 300}, Box{40, 40, 30, 0}};
    g.edges = {Edge{0, 1}, Edge{0, 2}, Edge{0, 3}, Edge{0, 4}, Edge{5, 0}};
    return g;
}

TEST(ArrangeConnectors, LayeredSpreadsOutgoingEndsAlongTheBottomInTheOrderOfTheFarEnds) {
    BuiltGraph built = Build(FanBelowAndOneAbove());
    ASSERT_EQ(S_OK, built.nodes[0]->ArrangeConnectors(QORMdgArrangeLayered, nullptr));
    // Four bottom slots at width * i / 5; the two far ends at x = 150 keep
    // their order of attachment.
    ExpectPositions(built, {{"to x=0", 2, QORMdgFrom, {120, 140}},
                            {"to x=150, first", 1, QORMdgFrom, {140, 140}},
                            {"to x=150, second", 3, QORMdgFrom, {160, 140}},
                            {"to x=300", 0, QORMdgFrom, {180, 140}},
                            {"from x=50", 4, QORMdgTo, {150, 100}}});
    EXPECT_FALSE(PositionOf(built.links[0], QORMdgTo)) << "only the arranged node's ends are placed";
}

TEST(ArrangeConnectors, LayeredOrdersAHubsManyEndsByTheFarEndsWithTiesInAttachmentOrder) {
    // 600 leaves below a hub, their centres shuffled over 300 places, so
    // each place holds two leaves, attached far apart.
    constexpr std::size_t kLeaves = 600;
    Graph g;
    g.boxes.push_back(Box{1000, 40, 0, 0});
    std::vector<std::pair<double, std::size_t>> byCentre;
    for (std::size_t i = 0; i < kLeaves; ++i) {
        // 7919 and 300 share no factor, so i = 0 to 299 reach each place once and i + 300 repeats
        // the place of i: 1 and 301 both give 119 * 3 = 357.
        const double centre = static_cast<double>((i * 7919) % 300) * 3.0;
        g.boxes.push_back(Box{20, 40, centre - 10.0, 300});
        g.edges.push_back(Edge{0, i + 1});
        byCentre.emplace_back(centre, i);
    }
    // Pairs with equal centres sort by index, which is the order Build attached the links in, so
    // the expected order has the ties settled too.
    std::sort(byCentre.begin(), byCentre.end());
    BuiltGraph built = Build(g);
    ASSERT_EQ(S_OK, built.nodes[0]->ArrangeConnectors(QORMdgArrangeLayered, nullptr));
    for (std::size_t slot = 0; slot < kLeaves; ++slot) {
        const std::size_t link = byCentre[slot].second;
        const auto position = PositionOf(built.links[link], QORMdgFrom);
        ASSERT_TRUE(position.has_value()) << link;
        // The hub starts at x = 0, so slot 0 lies at 1000 * 1 / 601, about 1.66, and no end falls
        // on a corner.
        EXPECT_DOUBLE_EQ(1000.0 * static_cast<double>(slot + 1) / static_cast<double>(kLeaves + 1), position->x)
            << "link " << link;
        EXPECT_DOUBLE_EQ(40.0, position->y);
    }
}

TEST(ArrangeConnectors, ModeZeroKeepsTheLastStyleAfterTheBoxMoved) {
    BuiltGraph built = Build(FanBelowAndOneAbove());
    QORIMdgNode* node = built.nodes[0];
    node->ArrangeConnectors(QORMdgArrangeLayered, nullptr);
    node->SetPoints(QORMathPoint2D(0, 0), QORMathPoint2D(50, 10));
    ASSERT_EQ(S_OK, node->ArrangeConnectors(QORMdgArrangeAsBefore, nullptr));
    // The same order in the new box: the first of four bottom slots is 50 * 1 / 5 = 10 at y = 10,
    // and the single incoming end is at 50 / 2 = 25 on the top edge.
    ExpectPositions(built, {{"to x=0", 2, QORMdgFrom, {10, 10}}, {"from x=50", 4, QORMdgTo, {25, 0}}});
}

// Node 0, the box (100, 100)-(200, 140) centred at (150, 120).
Graph LinksOnFourSides() {
    Graph g;
    g.boxes = {Box{100, 40, 100, 100}, Box{40, 40, 330, 100}, Box{40, 40, 30, 300}, Box{40, 40, 130, -20}, Box{}};
    g.edges = {Edge{0, 1}, Edge{0, 2}, Edge{3, 0}, Edge{0, 4}};
    return g;
}

TEST(ArrangeConnectors, CentreLinesEndWhereTheLineBetweenTheCentresLeavesTheBox) {
    BuiltGraph built = Build(LinksOnFourSides());
    // A call places only its own node's ends, so node 1 is arranged as well to get the far end of
    // link 0.
    for (std::size_t i : {0u, 1u})
        ASSERT_EQ(S_OK, built.nodes[i]->ArrangeConnectors(QORMdgArrangeCentreLines, nullptr));
    // Down-left runs from (150, 120) towards (50, 320), a step of (-100, 200). The bottom is 20
    // below the centre, a tenth of the way, which gives (140, 140).
    ExpectPositions(built, {{"right, through the side", 0, QORMdgFrom, {200, 120}},
                            {"far end, through its side", 0, QORMdgTo, {330, 120}},
                            {"down-left, through the bottom", 1, QORMdgFrom, {140, 140}},
                            {"straight up", 2, QORMdgTo, {150, 100}},
                            {"far end without a box", 3, QORMdgFrom, {150, 140}}});
}

TEST(ArrangeConnectors, NodesStartInTheCentreLineStyle) {
    BuiltGraph built = Build(LinksOnFourSides());
    ASSERT_EQ(S_OK, built.nodes[0]->ArrangeConnectors(QORMdgArrangeAsBefore, nullptr));
    // The layered style would put this outgoing end on the bottom edge at y = 140, so (200, 120)
    // tells the styles apart.
    ExpectPositions(built, {{"right", 0, QORMdgFrom, {200, 120}}});
}

TEST(ArrangeConnectors, SelfLoopsShareTheRightEdgeSourceAboveTarget) {
    Graph g;
    // Two loops have four ends on a right edge 50 high, so they lie at 50 * i / 5 = 10, 20, 30 and
    // 40. The ordinary link is alone at the middle of the bottom, x = 5, in both styles.
    g.boxes = {Box{10, 50, 0, 0}, Box{10, 10, 0, 100}};
    g.edges = {Edge{0, 0}, Edge{0, 1}, Edge{0, 0}};
    for (int style : {QORMdgArrangeLayered, QORMdgArrangeCentreLines}) {
        BuiltGraph built = Build(g);
        ASSERT_EQ(S_OK, built.nodes[0]->ArrangeConnectors(style, nullptr));
        ExpectPositions(built, {{"first loop, source", 0, QORMdgFrom, {10, 10}},
                                {"first loop, target", 0, QORMdgTo, {10, 20}},
                                {"second loop, source", 2, QORMdgFrom, {10, 30}},
                                {"second loop, target", 2, QORMdgTo, {10, 40}},
                                {"ordinary link", 1, QORMdgFrom, {5, 50}}});
    }
}

TEST(ArrangeConnectors, NothingIsPlacedWithoutABoxOrInAnUnknownStyle) {
    Graph g;
    g.boxes = {Box{}, Box{10, 10, 0, 0}};
    g.edges = {Edge{0, 1}};
    BuiltGraph built = Build(g);
    // A missing box gives S_FALSE, a success code, while the unknown style is an error; both leave
    // the link's ends unplaced.
    EXPECT_EQ(S_FALSE, built.nodes[0]->ArrangeConnectors(QORMdgArrangeLayered, nullptr));
    EXPECT_EQ(E_INVALIDARG, built.nodes[1]->ArrangeConnectors(7, nullptr));
    EXPECT_FALSE(PositionOf(built.links[0], QORMdgFrom));
    EXPECT_FALSE(PositionOf(built.links[0], QORMdgTo));
}

}  // namespace
