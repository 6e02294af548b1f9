// The tool's view draws the links whose shape meets the window, wherever
// their ends are, and no other.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ModuleWindow.h"
#include "sources/Sources.h"

namespace {

using moduletest::ModuleWindow;

struct Box {
    double x1, y1, x2, y2;
};

// Two boxes a and b, a link between them along route (empty: straight),
// the window scrolled to (x, 0).
struct Scene {
    Box from;
    Box to;
    std::vector<QORMathPoint2D> route;
    float x;
};

// a -> b in a window of 500 x 300 over a canvas of 4000 x 1000.
std::unique_ptr<ModuleWindow> TwoBoxes() {
    auto window = std::make_unique<ModuleWindow>(
        std::make_shared<const lumgraph::SourceGraph>(lumgraph::LoadDotText("digraph g { a -> b; }", "g.gv")), 500,
        300);
    window->GoTo("a");
    for (int i = 0; i < 20; ++i) window->Frame(60);
    window->View().SetVirtualWidth(4000.0f);
    window->View().SetVirtualHeight(1000.0f);
    return window;
}

// Puts the scene's boxes and route in place as a glide's step moves nodes:
// without asking for a repaint.
void Place(ModuleWindow& window, const Scene& scene) {
    QORListValQORBaseUnknown_var links;
    window.Model().GetLinks(links);
    ASSERT_EQ(1, links.Size());
    QORIMdgLink_var(links[1])->SetRoute(scene.route);
    QORIMdgLink_var(links[1])->SetLabelPosition(std::nan(""), std::nan(""));
    QORListValQORBaseUnknown_var nodes;
    window.Model().GetNodes(nodes);
    ASSERT_EQ(2, nodes.Size());
    for (const QORBaseUnknown_var& entry : nodes) {
        const QORIMdgNode_var node(entry);
        const Box& box = window.Model().FullLabel(node).Utf8() == "a" ? scene.from : scene.to;
        node->SetPoints(QORMathPoint2D(box.x1, box.y1), QORMathPoint2D(box.x2, box.y2));
    }
    window.Host().SetScrollPosition(scene.x, 0.0f);
}

// The lines and arrowheads of a paint that nothing asked for: the view
// cannot tell what changed since the last one.
std::vector<std::vector<float>> DrawnLinks(ModuleWindow& window) {
    QORRecordingSurface surface;
    window.PaintOn(surface);
    std::vector<std::vector<float>> drawn;
    for (const QORSurfaceCall& call : surface.GetCalls()) {
        if (call.What == QORSurfaceCall::DrawLines || call.What == QORSurfaceCall::FillPolygon)
            drawn.push_back(call.Arguments);
    }
    return drawn;
}

struct CullCase {
    const char* name;
    Box from;
    Box to;
    bool drawn;
};

TEST(LinkCulling, ALinkIsDrawnWhenItsLineOrHeadMeetsTheWindowWhereverItsEndsAre) {
    // The window is (1000, 0)-(1500, 300); the straight line runs between the
    // boxes' facing borders, through their centres' height.
    const std::vector<CullCase> cases = {
        {"crossing the window, both ends outside", {0, 100, 60, 120}, {3000, 100, 3060, 120}, true},
        {"below it, both ends outside", {0, 600, 60, 620}, {3000, 600, 3060, 620}, false},
        {"far right of it", {2000, 100, 2060, 120}, {3000, 100, 3060, 120}, false},
        {"only the arrowhead's base reaches in", {0, 293, 60, 313}, {3000, 293, 3060, 313}, true},
    };
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ModuleWindow> shown = TwoBoxes();
        ModuleWindow& window = *shown;
        // Where the test says, without the layout's route: a straight link.
        Place(window, {c.from, c.to, {}, 1000.0f});
        EXPECT_EQ(0, window.DrawnBoxes());
        const std::vector<QORSurfaceCall> lines = window.CallsInFrame(QORSurfaceCall::DrawLines);
        EXPECT_EQ(c.drawn ? 1u : 0u, lines.size());
        // Of a line that runs on for thousands of pixels, the surface gets
        // what the window shows and a few pixels more.
        for (const QORSurfaceCall& call : lines) {
            for (std::size_t i = 0; i < call.Arguments.size(); i += 2) {
                EXPECT_GE(call.Arguments[i], -10.0f);
                EXPECT_LE(call.Arguments[i], 510.0f);
            }
        }
    }
}

TEST(LinkCulling, WhatALinkDrawsFollowsItsEndsItsRouteAndTheScrollFromOnePaintToTheNext) {
    // The view keeps each link's shape from one paint to the next: whatever
    // changed in between, the next paint draws what a fresh view would.
    const Scene start{{900, 100, 960, 120}, {1300, 200, 1360, 220}, {}, 800.0f};
    struct Change {
        const char* name;
        Scene then;
    };
    const std::vector<Change> changes = {
        {"the window scrolled", {start.from, start.to, {}, 870.5f}},
        {"an end's box moved", {start.from, {1320, 240, 1380, 260}, {}, 800.0f}},
        {"both moved alike and the window scrolled", {{940, 100, 1000, 120}, {1340, 200, 1400, 220}, {}, 825.0f}},
        {"both moved, each its own way", {{940, 110, 1000, 130}, {1350, 200, 1410, 220}, {}, 800.0f}},
        {"a box grew", {{900, 100, 990, 120}, start.to, {}, 800.0f}},
        {"the link took a route", {start.from, start.to, {{30, 20}, {200, 60}, {430, 100}}, 800.0f}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const std::unique_ptr<ModuleWindow> kept = TwoBoxes();
        Place(*kept, start);
        const std::vector<std::vector<float>> before = DrawnLinks(*kept);
        ASSERT_FALSE(before.empty());
        Place(*kept, change.then);
        const std::unique_ptr<ModuleWindow> fresh = TwoBoxes();
        Place(*fresh, change.then);
        const std::vector<std::vector<float>> expected = DrawnLinks(*fresh);
        const std::vector<std::vector<float>> drawn = DrawnLinks(*kept);
        EXPECT_NE(before, expected);
        ASSERT_EQ(expected.size(), drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            ASSERT_EQ(expected[i].size(), drawn[i].size());
            for (std::size_t k = 0; k < drawn[i].size(); ++k) EXPECT_NEAR(expected[i][k], drawn[i][k], 1e-3) << i;
        }
    }
}

}  // namespace
