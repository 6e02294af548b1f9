// The glide to a new active node, frame by frame, in a window smaller than
// the canvas: every frame shows boxes, never an empty stretch of canvas.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ModuleWindow.h"
#include "sources/Sources.h"

namespace {

using moduletest::Window;

TEST(Glide, EveryFrameFromAHubToAFarNeighbourShowsBoxes) {
    // A hub of 60 leaves, far wider than the window; the last leaf has a
    // neighbourhood of its own that the hub's drawing does not show.
    std::string dot = "digraph g {\n";
    for (int i = 0; i < 60; ++i) dot += "  l" + std::to_string(i) + " -> hub;\n";
    dot += "  far -> x1; far -> x2; x3 -> far;\n}\n";
    for (const char* target : {"l59", "far"}) {
        Window window(std::make_shared<const lumgraph::SourceGraph>(lumgraph::LoadDotText(dot, "g.gv")));
        window.GoTo("hub");
        for (int i = 0; i < 20; ++i) window.Frame(60);
        window.GoTo(target);
        for (int frame = 0; frame < 12; ++frame) {
            EXPECT_GT(window.DrawnBoxes(), 0) << target << ", frame " << frame;
            window.Frame(60);
        }
        EXPECT_GT(window.DrawnBoxes(), 0) << target << " at the end";
    }
}

}  // namespace
