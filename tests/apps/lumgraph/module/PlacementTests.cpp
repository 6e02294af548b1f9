// Where the window shows the drawing: a neighbourhood smaller than the window
// in its middle, also after the window changes size; a larger one with the
// active node in the middle where its neighbours do not fit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ModuleWindow.h"

namespace {

using moduletest::ModuleWindow;
using moduletest::Sample;
using moduletest::WindowBox;

// The boxes' extent in the window.
WindowBox Extent(ModuleWindow& window) {
    QORListValQORBaseUnknown_var nodes;
    window.Model().GetNodes(nodes);
    WindowBox all{1e9, 1e9, -1e9, -1e9};
    for (const auto& entry : nodes) {
        const auto index = window.Model().IndexOf(entry);
        const auto box = index ? window.Box(window.Model().Store().Object(*index).lines.front()) : std::nullopt;
        if (!box) continue;
        all = {std::min(all.x1, box->x1), std::min(all.y1, box->y1), std::max(all.x2, box->x2),
               std::max(all.y2, box->y2)};
    }
    return all;
}

// The counts over and under the buttons and the links' labels reach a little
// beyond the boxes, unevenly.
constexpr double kBeyondBoxes = 16.0;

TEST(Placement, ANeighbourhoodSmallerThanTheWindowStandsInItsMiddle) {
    ModuleWindow window(Sample(), 900, 560);
    window.Start("Pump 12");
    for (const auto& [width, height] : {std::pair{900, 560}, std::pair{1200, 800}, std::pair{700, 500}}) {
        window.Host().SetWindowSize(width, height);
        window.Settle();
        const WindowBox extent = Extent(window);
        EXPECT_NEAR(extent.x1, width - extent.x2, kBeyondBoxes) << width << " x " << height;
        EXPECT_NEAR(extent.y1, height - extent.y2, 2 * kBeyondBoxes) << width << " x " << height;
    }
}

TEST(Placement, AZoomKeepsThePartOfACentredDrawingUnderItsPoint) {
    // The centred drawing gets other margins at another zoom: the node under
    // the zoom's point stays there all the same.
    for (const float zoom : {2.0f, 1.5f, 0.5f}) {
        ModuleWindow window(Sample(), 900, 560);
        window.Start("Pump 12");
        const auto before = window.Box("Valve 3");
        ASSERT_TRUE(before);
        const float px = static_cast<float>(before->CentreX());
        const float py = static_cast<float>(before->CentreY());
        window.Host().ZoomAround(zoom, px, py);
        window.Settle();
        const auto after = window.Box("Valve 3");
        ASSERT_TRUE(after);
        EXPECT_NEAR(px, after->CentreX() * zoom, 1.0) << zoom;
        EXPECT_NEAR(py, after->CentreY() * zoom, 1.0) << zoom;
    }
}

TEST(Placement, WhereTheNeighboursDoNotFitTheActiveNodeStandsInTheMiddle) {
    // Seven layers and three of them are higher than the window; the chain is
    // narrower than it.
    ModuleWindow window(std::make_shared<const lumgraph::SourceGraph>(lumgraph::LoadDotText(
                            "digraph c { a -> b; b -> c; c -> d; d -> e; e -> f; f -> g; }", "chain.gv")),
                        300, 250, 3);
    for (const char* name : {"d", "c", "e"}) {
        window.GoTo(name);
        window.Settle();
        const auto box = window.Box(name);
        ASSERT_TRUE(box) << name;
        EXPECT_NEAR(box->CentreY(), 125.0, 2.0) << name;
        EXPECT_NEAR(box->CentreX(), 150.0, kBeyondBoxes) << name;
    }
}

}  // namespace
