// `lumgraph view --direction LR` in a real window: the bands run left to
// right, and a button on a box's right edge shows the outgoing neighbours to
// its right; D turns the drawing to the next direction.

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

TEST_F(ViewWindow, DTurnsTheDrawingToTheNextDirectionRound) {
    TempFiles files;
    Viewer viewer(files, "turned", {"--active", "Valve 3", "--size", "900x500"});
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("area ") && viewer.LastBox("Pipe 2"); }));
    const Frame first = viewer.Settled();
    // Without a window manager the keyboard follows the pointer.
    viewer.PointAt(first.scrollX + 2, first.scrollY + 2);
    const struct {
        const char* line;
        bool across;  // the bands run left to right or right to left
        double sign;  // from Pump 12 to Valve 3 to Pipe 2 along the bands
    } steps[] = {
        {"direction LR", true, 1}, {"direction BT", false, -1}, {"direction RL", true, -1}, {"direction TB", false, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        Viewer::Key("d");
        ASSERT_TRUE(Eventually([&] { return viewer.Last("direction ") == std::string(step.line).substr(10); }));
        ASSERT_TRUE(Eventually([&] {
            const std::vector<std::string> lines = viewer.Trace();
            const auto at = std::find(lines.rbegin(), lines.rend(), step.line);
            return std::any_of(lines.rbegin(), at,
                               [](const std::string& l) { return l.rfind("box Pipe 2\t", 0) == 0; });
        }));
        viewer.Settled();
        const Box pump = *viewer.LastBox("Pump 12");
        const Box valve = *viewer.LastBox("Valve 3");
        const Box pipe = *viewer.LastBox("Pipe 2");
        const auto along = [&](const Box& box) { return step.across ? (box.x1 + box.x2) / 2 : (box.y1 + box.y2) / 2; };
        EXPECT_GT((along(valve) - along(pump)) * step.sign, 0.0);
        EXPECT_GT((along(pipe) - along(valve)) * step.sign, 0.0);
    }
    EXPECT_EQ(0, viewer.Close());
}

}  // namespace
