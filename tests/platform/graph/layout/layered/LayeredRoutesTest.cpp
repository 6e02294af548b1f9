#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LayeredStages.h"
#include "Neighbourhoods.h"
#include "SegmentClip.h"
#include "layered/LayeredLayout.h"

namespace qor::layout {
namespace {

using families::NamedGraph;

constexpr double kTolerance = 1e-6;

Graph Laid(Graph g, const LayeredOptions& options = LayeredOptions{}) {
    LayoutLayered(g, options);
    return g;
}

struct Rect {
    double x1, y1, x2, y2;
};

Rect BoxRect(const Box& b) { return {b.x, b.y, b.x + b.width, b.y + b.height}; }

Rect LabelRect(const Edge& e) { return {e.labelX, e.labelY, e.labelX + e.labelWidth, e.labelY + e.labelHeight}; }

bool Overlap(const Rect& a, const Rect& b) {
    return a.x1 < b.x2 - kTolerance && b.x1 < a.x2 - kTolerance && a.y1 < b.y2 - kTolerance && b.y1 < a.y2 - kTolerance;
}

// Whether segment p-q has a stretch of positive length inside the open
// rectangle, shrunk by the tolerance (Liang-Barsky clipping).
bool Enters(Point p, Point q, Rect r) {
    return qor::layout::SegmentEntersBox(p.x, p.y, q.x, q.y, r.x1 + kTolerance, r.y1 + kTolerance, r.x2 - kTolerance,
                                         r.y2 - kTolerance);
}

// On the top or bottom edge of the box, not at a corner (unless the box has
// no width to spread along).
bool OnTopOrBottomEdge(Point p, const Box& b) {
    const bool level = std::abs(p.y - b.y) < kTolerance || std::abs(p.y - (b.y + b.height)) < kTolerance;
    const bool inside = b.width == 0.0 ? std::abs(p.x - b.x) < kTolerance : p.x > b.x && p.x < b.x + b.width;
    return level && inside;
}

double CentreY(const Box& b) { return b.y + b.height / 2.0; }

// A graph and the gaps it is laid out with.
struct RoutesCase {
    std::string name;
    Graph graph;
    LayeredOptions options{};
};

void PrintTo(const RoutesCase& c, std::ostream* os) { *os << c.name; }

Graph Laid(const RoutesCase& c) { return Laid(c.graph, c.options); }

class LayeredRoutesOverFamilies : public ::testing::TestWithParam<RoutesCase> {};

TEST_P(LayeredRoutesOverFamilies, GivenLayersKeepTheirOrder) {
    const Graph out = Laid(GetParam());
    for (std::size_t i = 0; i < out.boxes.size(); ++i) {
        const Box& a = out.boxes[i];
        if (a.layer < 0) continue;
        for (std::size_t j = 0; j < out.boxes.size(); ++j) {
            const Box& b = out.boxes[j];
            if (b.layer < 0 || b.layer < a.layer) continue;
            if (b.layer == a.layer) {
                EXPECT_NEAR(CentreY(a), CentreY(b), kTolerance) << "boxes " << i << " and " << j;
            } else {
                EXPECT_LT(a.y + a.height, b.y)
                    << "box " << i << " (layer " << a.layer << ") and " << j << " (layer " << b.layer << ")";
            }
        }
    }
}

TEST_P(LayeredRoutesOverFamilies, BoxesAndLabelsOverlapNothing) {
    const Graph out = Laid(GetParam());
    std::vector<Rect> rects;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < out.boxes.size(); ++i) {
        rects.push_back(BoxRect(out.boxes[i]));
        names.push_back("box " + std::to_string(i));
    }
    for (std::size_t i = 0; i < out.edges.size(); ++i) {
        const Edge& e = out.edges[i];
        if (!e.HasLabel() || e.from == e.to) continue;
        rects.push_back(LabelRect(e));
        names.push_back("label of edge " + std::to_string(i));
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(rects[i], rects[j])) << names[j] << ", " << names[i];
    }
}

TEST_P(LayeredRoutesOverFamilies, RoutesRunFromBorderToBorderAroundBoxes) {
    const Graph out = Laid(GetParam());
    for (std::size_t i = 0; i < out.edges.size(); ++i) {
        const Edge& e = out.edges[i];
        if (e.from == e.to) {
            EXPECT_TRUE(e.route.empty()) << "self-loop " << i;
            continue;
        }
        ASSERT_GE(e.route.size(), 2u) << "edge " << i;
        EXPECT_TRUE(OnTopOrBottomEdge(e.route.front(), out.boxes[e.from])) << "edge " << i << " starts off its box";
        EXPECT_TRUE(OnTopOrBottomEdge(e.route.back(), out.boxes[e.to])) << "edge " << i << " ends off its box";
        for (std::size_t s = 0; s + 1 < e.route.size(); ++s) {
            for (std::size_t b = 0; b < out.boxes.size(); ++b) {
                if (b == e.from || b == e.to) continue;
                EXPECT_FALSE(Enters(e.route[s], e.route[s + 1], BoxRect(out.boxes[b])))
                    << "edge " << i << ", segment " << s << ", box " << b;
            }
        }
        // The end boxes themselves are left through their edges, not crossed.
        EXPECT_FALSE(Enters(e.route[0], e.route[1], BoxRect(out.boxes[e.from]))) << "edge " << i;
        EXPECT_FALSE(Enters(e.route[e.route.size() - 2], e.route.back(), BoxRect(out.boxes[e.to]))) << "edge " << i;
    }
}

// Down or up all the way between the two layers; a flat edge goes down and
// comes back up once, or, above the focus layer, up and back down.
TEST_P(LayeredRoutesOverFamilies, RoutesAreMonotoneButForTheFlatEdgesTurn) {
    const Graph out = Laid(GetParam());
    // The focus layer's row is that of the least given layer not above it
    // (every case with a focus has one); free boxes above that row are above
    // the focus too.
    const int focus = GetParam().options.focusLayer;
    double focusRow = -std::numeric_limits<double>::infinity();
    if (focus >= 0) {
        focusRow = std::numeric_limits<double>::infinity();
        for (const Box& b : out.boxes) {
            if (b.layer >= focus) focusRow = std::min(focusRow, CentreY(b));
        }
        ASSERT_LT(focusRow, std::numeric_limits<double>::infinity());
    }
    for (std::size_t i = 0; i < out.edges.size(); ++i) {
        const Edge& e = out.edges[i];
        if (e.from == e.to) continue;
        const double from = CentreY(out.boxes[e.from]);
        const double to = CentreY(out.boxes[e.to]);
        const bool flat = std::abs(from - to) < kTolerance;
        int turns = 0;
        const bool turnsAbove = from < focusRow - kTolerance;
        double direction = flat ? (turnsAbove ? -1.0 : 1.0) : (to > from ? 1.0 : -1.0);
        for (std::size_t s = 0; s + 1 < e.route.size(); ++s) {
            const double dy = e.route[s + 1].y - e.route[s].y;
            if (dy * direction >= -kTolerance) continue;
            ++turns;
            direction = -direction;
        }
        EXPECT_EQ(turns, flat ? 1 : 0) << "edge " << i;
    }
}

TEST_P(LayeredRoutesOverFamilies, SameInputGivesTheSameRoutes) {
    const Graph a = Laid(GetParam());
    const Graph b = Laid(GetParam());
    for (std::size_t i = 0; i < a.boxes.size(); ++i) {
        EXPECT_EQ(a.boxes[i].x, b.boxes[i].x);
        EXPECT_EQ(a.boxes[i].y, b.boxes[i].y);
    }
    for (std::size_t i = 0; i < a.edges.size(); ++i) {
        EXPECT_EQ(a.edges[i].route, b.edges[i].route) << "edge " << i;
        EXPECT_EQ(a.edges[i].labelX, b.edges[i].labelX) << "edge " << i;
        EXPECT_EQ(a.edges[i].labelY, b.edges[i].labelY) << "edge " << i;
    }
}

// The viewer's later layouts start from the boxes it shows: their routes,
// too, must stay clear of the boxes.
TEST(LayeredRoutes, ALaterLayoutOfGivenLayersOrLabelsKeepsRoutesClearOfBoxes) {
    for (const NamedGraph& g : families::GivenLayerFamilies()) {
        Graph first = Laid(g.graph);
        for (Box& b : first.boxes) b.placed = true;
        const Graph out = Laid(first);
        for (std::size_t i = 0; i < out.edges.size(); ++i) {
            const Edge& e = out.edges[i];
            for (std::size_t s = 0; s + 1 < e.route.size(); ++s) {
                for (std::size_t b = 0; b < out.boxes.size(); ++b) {
                    if (b == e.from || b == e.to) continue;
                    EXPECT_FALSE(Enters(e.route[s], e.route[s + 1], BoxRect(out.boxes[b])))
                        << g.name << ": edge " << i << ", segment " << s << ", box " << b;
                }
            }
        }
    }
}

// The families at the default gaps, and a viewer's neighbourhood at the
// viewer's gaps too.
std::vector<RoutesCase> AllCases() {
    std::vector<RoutesCase> all;
    for (NamedGraph& g : families::StandardFamilies()) all.push_back({g.name, std::move(g.graph)});
    for (NamedGraph& g : families::GivenLayerFamilies()) all.push_back({g.name, std::move(g.graph)});
    LayeredOptions viewer;
    viewer.layerGap = 80.0;
    viewer.nodeGap = 24.0;
    for (const bool labels : {true, false}) {
        const std::string name = labels ? "BandsAroundAHub_Labels" : "BandsAroundAHub";
        all.push_back({name, neighbourhoods::BandsAroundAHub(labels)});
        all.push_back({name + "_ViewerGaps", neighbourhoods::BandsAroundAHub(labels), viewer});
    }
    LayeredOptions focus;
    focus.focusLayer = neighbourhoods::kHubLayer;
    LayeredOptions viewerFocus = viewer;
    viewerFocus.focusLayer = neighbourhoods::kHubLayer;
    all.push_back({"HubWithWideEnds_ViewerGaps", neighbourhoods::HubWithWideEnds(), viewer});
    all.push_back({"HubWithWideEnds_Focus", neighbourhoods::HubWithWideEnds(), focus});
    all.push_back({"HubWithWideEnds_ViewerGapsFocus", neighbourhoods::HubWithWideEnds(), viewerFocus});
    all.push_back({"BandsAroundAHub_LabelsFocus", neighbourhoods::BandsAroundAHub(true), focus});
    all.push_back({"BandsAroundAHub_ViewerGapsFocus", neighbourhoods::BandsAroundAHub(false), viewerFocus});
    // A focus in the middle of every family with two given layers or more:
    // flat edges turn both ways in one drawing.
    for (NamedGraph& g : families::GivenLayerFamilies()) {
        LayeredOptions middle;
        int deepest = 0;
        for (const Box& b : g.graph.boxes) deepest = std::max(deepest, b.layer);
        if (deepest == 0) continue;
        middle.focusLayer = (deepest + 1) / 2;
        all.push_back({g.name + "_Focus", std::move(g.graph), middle});
    }
    return all;
}

std::string CaseName(const ::testing::TestParamInfo<RoutesCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Families, LayeredRoutesOverFamilies, ::testing::ValuesIn(AllCases()), CaseName);

Graph TwoByTwo(std::vector<int> layers, std::vector<Edge> edges) {
    Graph g;
    for (int layer : layers) {
        Box b{40.0, 20.0};
        b.layer = layer;
        g.boxes.push_back(b);
    }
    g.edges = std::move(edges);
    return g;
}

// Boxes 40 x 20, node gap 60, layer gap 162 (81 on each side of a channel).
TEST(LayeredRoutes, FlatEdgeTurnsInTheChannelBelow) {
    const Graph out = Laid(TwoByTwo({0, 0}, {{0, 1}}));
    EXPECT_EQ(out.boxes[0].y, out.boxes[1].y);
    const std::vector<Point>& route = out.edges[0].route;
    ASSERT_EQ(route.size(), 3u);
    // Out of the middle of each bottom edge, down to the channel's top.
    EXPECT_EQ(route[0], (Point{out.boxes[0].x + 20.0, 20.0}));
    EXPECT_EQ(route[1].y, 20.0 + 81.0);
    EXPECT_EQ(route[2], (Point{out.boxes[1].x + 20.0, 20.0}));
}

// Boxes 0 and 1 linked flat in given layer 0, box 2 below them in layer 1.
TEST(LayeredRoutes, FlatEdgeTurnsAboveItsLayerOnlyAboveTheFocus) {
    struct Case {
        int focus;
        bool above;
    };
    // The focus's own layer turns below; a focus past the last given layer
    // still has layer 0 above it.
    constexpr Case kCases[] = {{-1, false}, {0, false}, {1, true}, {4, true}};
    for (const Case& c : kCases) {
        LayeredOptions options;
        options.focusLayer = c.focus;
        const Graph out = Laid(TwoByTwo({0, 0, 1}, {{0, 1}, {0, 2}}), options);
        const std::vector<Point>& route = out.edges[0].route;
        ASSERT_EQ(route.size(), 3u) << "focus " << c.focus;
        const Box& from = out.boxes[0];
        // Out of the middle of the top or bottom edge, 81 into the channel;
        // a channel above the top layer moves the boxes down, not the turn
        // above the drawing's top.
        EXPECT_EQ(route[0].y, c.above ? from.y : from.y + 20.0) << "focus " << c.focus;
        EXPECT_EQ(route[1].y, c.above ? from.y - 81.0 : from.y + 20.0 + 81.0) << "focus " << c.focus;
        EXPECT_EQ(std::min(route[1].y, from.y), 0.0) << "focus " << c.focus;
        EXPECT_EQ(out.boxes[2].y, from.y + 20.0 + 162.0) << "focus " << c.focus;
    }
}

TEST(LayeredRoutes, LinksAgainstTheBandsLeaveTheLowerBoxUpward) {
    // 1 -> 0 runs against the bands; 0 -> 1 beside it, their ends spread so
    // that the two do not cross.
    const Graph out = Laid(TwoByTwo({0, 1}, {{0, 1}, {1, 0}}));
    EXPECT_EQ(out.edges[0].route, (std::vector<Point>{{40.0 / 3.0, 20.0}, {40.0 / 3.0, 182.0}}));
    EXPECT_EQ(out.edges[1].route, (std::vector<Point>{{80.0 / 3.0, 182.0}, {80.0 / 3.0, 20.0}}));
}

TEST(LayeredRoutes, LinkSkippingABandPassesBesideItsBoxes) {
    // 0 -> 2 skips band 1, where box 1 stands: the route runs down through
    // band 1 at its dummy, a node gap clear of box 1.
    const Graph out = Laid(TwoByTwo({0, 1, 2}, {{0, 1}, {1, 2}, {0, 2}}));
    const std::vector<Point>& route = out.edges[2].route;
    ASSERT_EQ(route.size(), 4u);
    EXPECT_EQ(route[1].x, route[2].x);
    EXPECT_EQ(route[1].y, 182.0);
    EXPECT_EQ(route[2].y, 202.0);
    const Box& passed = out.boxes[1];
    EXPECT_TRUE(route[1].x >= passed.x + passed.width + 60.0 || route[1].x <= passed.x - 60.0) << route[1].x;
}

TEST(LayeredRoutes, LabelSitsInTheChannelBesideItsRoute) {
    Graph g = TwoByTwo({-1, -1}, {{0, 1}});
    g.edges[0].labelWidth = 30.0;
    g.edges[0].labelHeight = 10.0;
    const Graph out = Laid(g);
    // Channel 81 below box 0, as tall as the label; box 1 81 below that.
    EXPECT_EQ(out.boxes[1].y, 20.0 + 81.0 + 10.0 + 81.0);
    const Edge& e = out.edges[0];
    EXPECT_EQ(e.labelY, 101.0);
    ASSERT_EQ(e.route.size(), 4u);
    EXPECT_EQ(e.route[1], (Point{e.labelX - 4.0, 101.0}));
    EXPECT_EQ(e.route[2], (Point{e.labelX - 4.0, 111.0}));
}

TEST(LayeredRoutes, GivenLayersCloseTheirGapsAndHoldFreeBoxesAround) {
    // Given 0 and 5 become consecutive layers; free box 2 hangs below box 1.
    const Graph out = Laid(TwoByTwo({0, 5, -1}, {{0, 1}, {1, 2}}));
    EXPECT_EQ(out.boxes[1].y, 182.0);
    EXPECT_EQ(out.boxes[2].y, 364.0);
}

}  // namespace
}  // namespace qor::layout
