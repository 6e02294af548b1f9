// What a click leaves on screen in the example module: an expand button's
// new neighbours, drawn with their links at once and brought into sight; the
// highlight of what lies under the still pointer; the active node's mark
// after a click beside the boxes.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ModuleWindow.h"

namespace {

using moduletest::ModuleWindow;
using moduletest::Sample;

std::set<std::string> DrawnNames(const std::vector<QORSurfaceCall>& calls) {
    std::set<std::string> names;
    for (const QORSurfaceCall& call : calls) {
        if (call.What == QORSurfaceCall::BeginGroup) names.insert(call.Text.ConvertToChar());
    }
    return names;
}

int DrawnLinks(const std::vector<QORSurfaceCall>& calls) {
    int lines = 0;
    for (const QORSurfaceCall& call : calls) lines += call.What == QORSurfaceCall::DrawLines ? 1 : 0;
    return lines;
}

// Valve 3 active in a window that holds its neighbourhood and no more; a
// click on Pipe 2's outgoing button, and the pointer stays there.
TEST(ExpandButton, ShowsTheNewNeighboursWithTheirLinksAtOnceAndGlidesThemIntoSight) {
    ModuleWindow window(Sample(), 420, 400);
    window.Start("Valve 3");
    const auto pipe = window.Box("Pipe 2");
    ASSERT_TRUE(pipe);
    ASSERT_TRUE(window.InWindow(*pipe));
    // The button hangs on the bottom edge, one unit right of the middle.
    const float x = static_cast<float>(pipe->CentreX() + 1);
    const float y = static_cast<float>(pipe->y2 + 2);
    window.Host().Click(x, y);

    const std::vector<QORSurfaceCall> first = window.Paint();
    QORListValQORBaseUnknown_var links;
    window.Model().GetLinks(links);
    EXPECT_EQ(links.Size(), 5);
    EXPECT_EQ(DrawnLinks(first), links.Size()) << "every link in the first frame after the click";
    for (const char* name : {"Valve 4", "Pressure PT-2", "Flow FT-1"}) {
        EXPECT_TRUE(window.Box(name)) << name << " laid out for the first frame";
    }

    // The highlight is what lies under the pointer now, not what lay there.
    QORBaseUnknown_var under;
    static_cast<QORViewBase&>(window.View()).AnalysePosition(x, y, under);
    for (const char* name : {"Pipe 2", "Valve 3", "Valve 4", "Pressure PT-2", "Flow FT-1"}) {
        const QORIMdgNode_var node = window.Node(name);
        const bool isUnder = under && node && under->IsEqual(QORBaseUnknown_var(node->GetImpl(0)));
        EXPECT_EQ(window.Controller().IsHighlighted(QORBaseUnknown_var(node->GetImpl(0))) != 0, isUnder) << name;
    }

    window.Settle();
    const std::set<std::string> drawn = DrawnNames(window.Paint());
    for (const char* label : {"Valve 4\nType Control", "Pressure PT-2\nType Gauge", "Flow FT-1\nType Magnetic"}) {
        EXPECT_TRUE(drawn.count(label)) << label << " drawn once the glide ends";
    }
    for (const char* name : {"Pipe 2", "Valve 4", "Pressure PT-2", "Flow FT-1"}) {
        const auto box = window.Box(name);
        ASSERT_TRUE(box) << name;
        EXPECT_TRUE(window.InWindow(*box))
            << name << " at " << box->x1 << ", " << box->y1 << " to " << box->x2 << ", " << box->y2;
    }
    EXPECT_EQ(window.ActiveName(), "Valve 3");
}

TEST(ClickBesideTheBoxes, KeepsTheActiveNodeSelected) {
    ModuleWindow window(Sample(), 420, 300);
    window.Start("Valve 3");
    const QORBaseUnknown_var active(window.Node("Valve 3")->GetImpl(0));
    ASSERT_TRUE(window.Controller().IsSelected(active));
    QORBaseUnknown_var under;
    static_cast<QORViewBase&>(window.View()).AnalysePosition(415, 295, under);
    ASSERT_FALSE(under) << "the corner is empty";
    window.Host().Click(415, 295);
    window.Settle();
    EXPECT_TRUE(window.Controller().IsSelected(active));
    EXPECT_EQ(window.ActiveName(), "Valve 3");
}

}  // namespace
