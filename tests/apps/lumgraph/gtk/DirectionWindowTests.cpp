// `lumgraph view --direction LR` in a real window: the bands run left to
// right, and a button on a box's right edge shows the outgoing neighbours to
// its right.

#include "ViewerFixture.h"

namespace {

using namespace windowtest;

// Valve 3 active, its incoming neighbour Pump 12 to its left and its
// outgoing one Pipe 2 to its right, whose own outgoing side is hidden.
std::vector<std::string> SidewaysOptions() { return {"--active", "Valve 3", "--direction", "lr", "--size", "900x400"}; }

TEST_F(ViewWindow, LeftToRightTheBandsRunAcrossAndTheRightEdgesButtonExpandsTheOutgoingSide) {
    TempFiles files;
    Viewer viewer(files, "sideways", SidewaysOptions());
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("area ") && viewer.LastBox("Pipe 2"); }));
    viewer.Settled();
    const Box pump = *viewer.LastBox("Pump 12");
    const Box valve = *viewer.LastBox("Valve 3");
    const Box pipe = *viewer.LastBox("Pipe 2");
    EXPECT_LT(pump.x2, valve.x1);
    EXPECT_LT(valve.x2, pipe.x1);

    // The outgoing button stands on the right edge's middle, one unit down.
    const Frame before = viewer.LastFrame();
    viewer.PointAt(pipe.x2 + 2, (pipe.y1 + pipe.y2) / 2 + 1);
    Viewer::Xdotool({"click", "1"});
    const std::vector<std::string> added{"Valve 4", "Pressure PT-2", "Flow FT-1"};
    ASSERT_TRUE(Eventually(
        [&] {
            return std::all_of(added.begin(), added.end(),
                               [&](const std::string& n) { return bool(viewer.LastBox(n)); });
        },
        10s));
    const Frame settled = viewer.Settled();
    EXPECT_EQ(settled.active, "Valve 3") << "a click on a button expands; it does not activate";
    const Box moved = *viewer.LastBox("Pipe 2");
    for (const std::string& name : added) {
        const Box box = *viewer.LastBox(name);
        EXPECT_GT(box.x1, moved.x2) << name << " right of Pipe 2";
        EXPECT_TRUE(viewer.InWindow(box, settled)) << name;
    }
    EXPECT_EQ(before.active, "Valve 3");
}

}  // namespace
