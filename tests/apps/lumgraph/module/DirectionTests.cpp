// The neighbourhood drawn in each of the four directions: where the bands,
// the expand buttons, their counts and the links' ends go, what a click on a
// button does, and where the focus arrows lead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ModuleWindow.h"
#include "QORKey.h"

namespace {

using moduletest::FocusName;
using moduletest::Fork;
using moduletest::ModuleWindow;
using moduletest::WindowBox;

// c has two incoming neighbours, a and b, and two outgoing ones, d and e; a
// has an incoming neighbour z and d an outgoing one g that depth 1 hides, so
// a shows an incoming button and d an outgoing one, and no other button is
// drawn.
std::shared_ptr<const lumgraph::SourceGraph> Diamond() {
    return std::make_shared<const lumgraph::SourceGraph>(
        lumgraph::LoadDotText("digraph d { z -> a; a -> c; b -> c; c -> d; c -> e; d -> g; }", "diamond.gv"));
}

enum class Edge { Top, Right, Bottom, Left };

struct Point {
    double x, y;
};

// The middle of a box's edge, and the point d beyond it, outside the box.
Point Beyond(const WindowBox& box, Edge edge, double d) {
    switch (edge) {
        case Edge::Top: return {box.CentreX(), box.y1 - d};
        case Edge::Bottom: return {box.CentreX(), box.y2 + d};
        case Edge::Left: return {box.x1 - d, box.CentreY()};
        case Edge::Right: return {box.x2 + d, box.CentreY()};
    }
    return {0, 0};
}

bool OnEdge(const WindowBox& box, Edge edge, Point p) {
    constexpr double kNear = 0.5;
    const bool alongX = box.x1 <= p.x && p.x <= box.x2;
    const bool alongY = box.y1 <= p.y && p.y <= box.y2;
    switch (edge) {
        case Edge::Top: return alongX && std::abs(p.y - box.y1) < kNear;
        case Edge::Bottom: return alongX && std::abs(p.y - box.y2) < kNear;
        case Edge::Left: return alongY && std::abs(p.x - box.x1) < kNear;
        case Edge::Right: return alongY && std::abs(p.x - box.x2) < kNear;
    }
    return false;
}

struct DirectionCase {
    const char* name;
    QORMdgDirection direction;
    Edge incoming;  // the edge of a box the incoming side is on
    Edge outgoing;
    double flowX, flowY;  // the way from a link's tail to its head
};

const DirectionCase kDirections[] = {
    {"TB", QORMdgDirection::TopToBottom, Edge::Top, Edge::Bottom, 0, 1},
    {"LR", QORMdgDirection::LeftToRight, Edge::Left, Edge::Right, 1, 0},
    {"BT", QORMdgDirection::BottomToTop, Edge::Bottom, Edge::Top, 0, -1},
    {"RL", QORMdgDirection::RightToLeft, Edge::Right, Edge::Left, -1, 0},
};

// A box's extent along the flow, and across it.
struct Extent {
    double from, to;
};
Extent Along(const WindowBox& box, double fx, double fy) {
    const double a = box.x1 * fx + box.y1 * fy;
    const double b = box.x2 * fx + box.y2 * fy;
    return {std::min(a, b), std::max(a, b)};
}
Extent Across(const WindowBox& box, double fx, double fy) { return Along(box, fy, fx); }
bool Overlap(Extent a, Extent b) { return a.from < b.to && b.from < a.to; }

class Directions : public ::testing::TestWithParam<DirectionCase> {
protected:
    void SetUp() override {
        _Window.Model().SetLayoutDirection(GetParam().direction);
        _Window.Start("c");
    }
    WindowBox BoxOf(const std::string& name) {
        const auto box = _Window.Box(name);
        EXPECT_TRUE(box) << name;
        return box.value_or(WindowBox{0, 0, 0, 0});
    }
    // The calls of one kind drawn in the group of the node whose first line is name.
    std::vector<QORSurfaceCall> GroupCalls(const std::string& name, QORSurfaceCall::Kind kind) {
        std::vector<QORSurfaceCall> calls;
        bool inside = false;
        for (const QORSurfaceCall& call : _Window.Paint()) {
            if (call.What == QORSurfaceCall::BeginGroup) inside = std::string(call.Text.ConvertToChar()) == name;
            if (call.What == QORSurfaceCall::EndGroup) inside = false;
            if (inside && call.What == kind) calls.push_back(call);
        }
        return calls;
    }
    // Whether one of the images drawn for name is centred on p, give or take
    // the unit a button stands off its edge's middle. An image is placed by
    // the size it has (its drawn factor aside), as the view places buttons.
    bool ImageAt(const std::string& name, Point p) {
        for (const QORSurfaceCall& call : GroupCalls(name, QORSurfaceCall::DrawImage)) {
            const double x = call.Arguments[0] + call.ImageWidth / 2;
            const double y = call.Arguments[1] + call.ImageHeight / 2;
            if (std::abs(x - p.x) <= 1.5 && std::abs(y - p.y) <= 1.5) return true;
        }
        return false;
    }
    // The canvas point p of the window, for the nodes' own hit test.
    int Hits(const std::string& name, Point p) {
        return _Window.Node(name)->IncludeCoords(p.x + _Window.View().GetScrollX(), p.y + _Window.View().GetScrollY());
    }

    ModuleWindow _Window{Diamond(), 900, 700};
};

TEST_P(Directions, TheIncomingBandComesBeforeTheActiveNodeAndTheOutgoingOneAfter) {
    const DirectionCase& c = GetParam();
    const Extent active = Along(BoxOf("c"), c.flowX, c.flowY);
    for (const char* name : {"a", "b"}) EXPECT_LT(Along(BoxOf(name), c.flowX, c.flowY).to, active.from) << name;
    for (const char* name : {"d", "e"}) EXPECT_GT(Along(BoxOf(name), c.flowX, c.flowY).from, active.to) << name;
    // Each band's two boxes stand side by side across the flow.
    for (const auto& [one, other] : {std::pair{"a", "b"}, std::pair{"d", "e"}}) {
        EXPECT_TRUE(Overlap(Along(BoxOf(one), c.flowX, c.flowY), Along(BoxOf(other), c.flowX, c.flowY))) << one;
        EXPECT_FALSE(Overlap(Across(BoxOf(one), c.flowX, c.flowY), Across(BoxOf(other), c.flowX, c.flowY))) << one;
    }
}

TEST_P(Directions, AButtonIsDrawnAndHitOnTheEdgeOfItsSideOnly) {
    const DirectionCase& c = GetParam();
    const struct {
        const char* node;
        Edge button;  // the edge of the side with hidden neighbours
        Edge none;    // the other side, all shown
    } buttons[] = {{"a", c.incoming, c.outgoing}, {"d", c.outgoing, c.incoming}};
    for (const auto& b : buttons) {
        const WindowBox box = BoxOf(b.node);
        EXPECT_TRUE(ImageAt(b.node, Beyond(box, b.button, 0.0))) << b.node;
        EXPECT_FALSE(ImageAt(b.node, Beyond(box, b.none, 0.0))) << b.node;
        EXPECT_EQ(1, Hits(b.node, Beyond(box, b.button, 3.0))) << b.node;
        EXPECT_EQ(0, Hits(b.node, Beyond(box, b.none, 3.0))) << b.node;
        // The count of what the button would show stands beyond it, outside the box.
        const std::vector<QORSurfaceCall> texts = GroupCalls(b.node, QORSurfaceCall::DrawText);
        const auto count = std::find_if(texts.begin(), texts.end(), [](const QORSurfaceCall& t) {
            return std::string(t.Text.ConvertToChar()) == "+1";
        });
        ASSERT_NE(count, texts.end()) << b.node;
        const Point at{count->Arguments[0], count->Arguments[1]};
        const Point edge = Beyond(box, b.button, 0.0);
        const Point out = Beyond(box, b.button, 1.0);
        const double outward = (at.x - edge.x) * (out.x - edge.x) + (at.y - edge.y) * (out.y - edge.y);
        EXPECT_GT(outward, 0.0) << b.node << " count at " << at.x << ", " << at.y;
    }
    // Nodes with every neighbour shown have neither buttons nor counts.
    for (const char* name : {"b", "c", "e"}) {
        for (const QORSurfaceCall& text : GroupCalls(name, QORSurfaceCall::DrawText)) {
            EXPECT_NE('+', text.Text.ConvertToChar()[0]) << name << " " << text.Text.ConvertToChar();
        }
        for (const Edge edge : {c.incoming, c.outgoing}) EXPECT_EQ(0, Hits(name, Beyond(BoxOf(name), edge, 3.0)));
    }
}

TEST_P(Directions, LinksLeaveTheOutgoingEdgeAndArriveOnTheIncomingOne) {
    const DirectionCase& c = GetParam();
    QORListValQORBaseUnknown_var links;
    _Window.Model().GetLinks(links);
    ASSERT_EQ(4, links.Size());
    const double sx = _Window.View().GetScrollX();
    const double sy = _Window.View().GetScrollY();
    for (const auto& entry : links) {
        const QORIMdgLink_var link(entry);
        for (const int end : {QORMdgFrom, QORMdgTo}) {
            QORIMdgNode* node = nullptr;
            link->GetNode(end, node);
            const QORIMdgNode_var held = QORIMdgNode_var::Adopt(node);
            const std::string name = _Window.Model().Store().Object(*_Window.Model().IndexOf(held)).lines.front();
            QORIMdgConnector* connector = nullptr;
            link->GetConnector(end, connector);
            const QORVar<QORIMdgConnector> connection = QORVar<QORIMdgConnector>::Adopt(connector);
            QORMathPoint2D* position = nullptr;
            ASSERT_TRUE(connection && SUCCEEDED(connection->GetPosition(position)) && position) << name;
            const Point p{position->x - sx, position->y - sy};
            EXPECT_TRUE(OnEdge(BoxOf(name), end == QORMdgFrom ? c.outgoing : c.incoming, p))
                << name << (end == QORMdgFrom ? " tail" : " head") << " at " << p.x << ", " << p.y;
        }
    }
}

// A click beside the edge of a side with hidden neighbours shows them, on
// that side's band; a click in the box makes the node active.
TEST_P(Directions, AClickOnAButtonExpandsItsSideAndTheNewNodeComesThatWay) {
    const DirectionCase& c = GetParam();
    const struct {
        const char* node;
        Edge edge;
        const char* shown;
        double sign;  // along the flow from node to shown
    } clicks[] = {{"a", c.incoming, "z", -1.0}, {"d", c.outgoing, "g", 1.0}};
    for (const auto& click : clicks) {
        ASSERT_FALSE(_Window.Box(click.shown)) << click.shown;
        const Point p = Beyond(BoxOf(click.node), click.edge, 2.0);
        _Window.Host().Click(static_cast<float>(p.x), static_cast<float>(p.y));
        _Window.Settle();
        ASSERT_TRUE(_Window.Box(click.shown)) << click.shown << " after the click beside " << click.node;
        const Extent from = Along(BoxOf(click.node), click.sign * c.flowX, click.sign * c.flowY);
        EXPECT_GT(Along(BoxOf(click.shown), click.sign * c.flowX, click.sign * c.flowY).from, from.to) << click.shown;
        EXPECT_EQ("c", _Window.ActiveName());
    }
    const WindowBox d = BoxOf("d");
    _Window.Host().Click(static_cast<float>(d.CentreX()), static_cast<float>(d.CentreY()));
    _Window.Settle();
    EXPECT_EQ("d", _Window.ActiveName());
}

// A loop stands beside its box in the box's band: right of it when the
// bands run down or up, under it when they run across.
TEST_P(Directions, ALoopStandsBesideItsBoxInItsBand) {
    const DirectionCase& c = GetParam();
    ModuleWindow window(std::make_shared<const lumgraph::SourceGraph>(
                            lumgraph::LoadDotText("digraph l { a -> b; b -> b; }", "loop.gv")),
                        700, 600);
    window.Model().SetLayoutDirection(c.direction);
    window.Start("b");
    const WindowBox box = *window.Box("b");
    const bool across = c.flowX != 0.0;
    int loops = 0;
    for (const QORSurfaceCall& call : window.CallsInFrame(QORSurfaceCall::DrawLines)) {
        bool beside = call.Arguments.size() > 4;
        for (std::size_t i = 0; i + 1 < call.Arguments.size(); i += 2) {
            const double x = call.Arguments[i];
            const double y = call.Arguments[i + 1];
            beside = beside && (across ? y >= box.y2 - 0.5 && x > box.x1 && x < box.x2
                                       : x >= box.x2 - 0.5 && y > box.y1 && y < box.y2);
        }
        loops += beside ? 1 : 0;
    }
    EXPECT_EQ(1, loops);
}

INSTANTIATE_TEST_SUITE_P(Each, Directions, ::testing::ValuesIn(kDirections),
                         [](const auto& p) { return std::string(p.param.name); });

// Across the flow the arrows step along a band, along it they follow the
// links: in a left-to-right drawing Left goes to an incoming neighbour.
TEST(DirectionFocus, TheArrowsAlongTheFlowFollowTheLinksAndAcrossItTheBand) {
    using namespace QORKey;
    struct Case {
        QORMdgDirection direction;
        std::vector<int> keys;
        std::string focus;
    };
    const Case cases[] = {
        {QORMdgDirection::LeftToRight, {KeyRight}, "c"},  // the first arrow focuses the active node
        {QORMdgDirection::LeftToRight, {KeyRight, KeyLeft}, "a"},
        {QORMdgDirection::LeftToRight, {KeyRight, KeyRight}, "e"},  // the middle one of d, e and f
        {QORMdgDirection::LeftToRight, {KeyRight, KeyRight, KeyUp}, "d"},
        {QORMdgDirection::LeftToRight, {KeyRight, KeyRight, KeyDown}, "f"},
        {QORMdgDirection::LeftToRight, {KeyRight, KeyRight, KeyDown, KeyLeft}, "c"},
        {QORMdgDirection::RightToLeft, {KeyLeft, KeyLeft}, "e"},
        {QORMdgDirection::RightToLeft, {KeyLeft, KeyRight}, "a"},
        {QORMdgDirection::BottomToTop, {KeyUp, KeyUp}, "e"},
        {QORMdgDirection::BottomToTop, {KeyUp, KeyDown}, "a"},
    };
    for (const Case& c : cases) {
        ModuleWindow window(Fork(), 700, 600);
        window.Model().SetLayoutDirection(c.direction);
        window.Start("c");
        std::string keys;
        for (const int key : c.keys) {
            keys += std::to_string(key) + " ";
            window.Host().PressKey(key);
            window.Settle();
        }
        EXPECT_EQ(FocusName(window), c.focus) << QORMdgDirectionName(c.direction) << " keys " << keys;
    }
}

// + shows more of the side the focus last went towards along the flow; an
// arrow along the band keeps that side.
TEST(DirectionFocus, PlusShowsTheSideTheLastArrowAlongTheFlowWentTowards) {
    using namespace QORKey;
    ModuleWindow window(Fork(), 700, 600);
    window.Model().SetLayoutDirection(QORMdgDirection::LeftToRight);
    window.Start("c");
    for (const int key : {KeyRight, KeyRight, KeyUp, KeyPlus}) {
        window.Host().PressKey(key);
        window.Settle();
    }
    ASSERT_EQ(FocusName(window), "d");
    EXPECT_TRUE(window.Box("g")) << "d's outgoing neighbour, to the right";
}

}  // namespace
