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
        ModuleWindow window(
            std::make_shared<const lumgraph::SourceGraph>(lumgraph::LoadDotText("digraph g { a -> b; }", "g.gv")), 500,
            300);
        window.GoTo("a");
        for (int i = 0; i < 20; ++i) window.Frame(60);
        QORListValQORBaseUnknown_var nodes;
        window.Model().GetNodes(nodes);
        ASSERT_EQ(2, nodes.Size());
        QORListValQORBaseUnknown_var links;
        window.Model().GetLinks(links);
        ASSERT_EQ(1, links.Size());
        // Where the test says, without the layout's route: a straight link.
        const QORIMdgLink_var link(links[1]);
        link->SetRoute({});
        link->SetLabelPosition(std::nan(""), std::nan(""));
        for (const QORBaseUnknown_var& entry : nodes) {
            const QORIMdgNode_var node(entry);
            const bool isFrom = window.Model().FullLabel(node).Utf8() == "a";
            const Box& box = isFrom ? c.from : c.to;
            node->SetPoints(QORMathPoint2D(box.x1, box.y1), QORMathPoint2D(box.x2, box.y2));
        }
        window.View().SetVirtualWidth(4000.0f);
        window.View().SetVirtualHeight(1000.0f);
        window.Host().SetScrollPosition(1000.0f, 0.0f);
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

}  // namespace
