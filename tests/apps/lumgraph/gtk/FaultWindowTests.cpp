// `lumgraph view` in a real window, where the pointer and the keys once left
// it wrong: an expand button's new neighbours, a right-click, the keyboard
// focus.

#include "ViewerFixture.h"

namespace {

using namespace windowtest;

// Valve 3 active in a window that holds its neighbourhood and no more.
std::vector<std::string> ValveOptions(const TempFiles& files, const std::string& name) {
    return {"--active", "Valve 3", "--size", "420x500", "--record", files.PathOf(name + ".journal")};
}

// Whether the window traced the node's box; box is where it stands once the
// window has settled.
bool SettledBox(const Viewer& viewer, const std::string& name, Box& box) {
    if (!Eventually([&] { return viewer.Traced("area ") && viewer.LastBox(name); })) return false;
    viewer.Settled();
    box = *viewer.LastBox(name);
    return true;
}

TEST_F(ViewWindow, AnExpandButtonShowsItsNeighboursAtOnceAndGlidesThemIntoTheWindow) {
    TempFiles files;
    Viewer viewer(files, "expand", ValveOptions(files, "expand"));
    Box pipe{};
    ASSERT_TRUE(SettledBox(viewer, "Pipe 2", pipe));
    // The outgoing button hangs on the bottom edge, one unit right of the middle.
    const Frame before = viewer.LastFrame();
    const double windowX = (pipe.x1 + pipe.x2) / 2 + 1 - before.scrollX;
    const double windowY = pipe.y2 + 2 - before.scrollY;
    viewer.PointAt(windowX + before.scrollX, windowY + before.scrollY);
    Viewer::Xdotool({"click", "1"});
    // Laid out and painted with the pointer still.
    const std::vector<std::string> added{"Valve 4", "Pressure PT-2", "Flow FT-1"};
    EXPECT_TRUE(Eventually(
        [&] {
            return std::all_of(added.begin(), added.end(),
                               [&](const std::string& n) { return bool(viewer.LastBox(n)); });
        },
        10s));
    const Frame settled = viewer.Settled();
    for (const std::string& name : added) {
        const auto box = viewer.LastBox(name);
        ASSERT_TRUE(box) << name;
        EXPECT_TRUE(viewer.InWindow(*box, settled)) << name;
    }
    EXPECT_EQ(settled.active, "Valve 3");
    // The highlight is the box under the still pointer now, if any.
    std::string under = "-";
    for (const char* name : {"Pump 12", "Valve 3", "Pipe 2", "Valve 4", "Pressure PT-2", "Flow FT-1"}) {
        const auto box = viewer.LastBox(name);
        const double x = windowX + settled.scrollX;
        const double y = windowY + settled.scrollY;
        if (box && x >= box->x1 && x <= box->x2 && y >= box->y1 && y <= box->y2) under = name;
    }
    EXPECT_EQ(viewer.Last("highlight "), under);
}

TEST_F(ViewWindow, ARightClickNeitherClicksNorLeavesAHighlight) {
    TempFiles files;
    Viewer viewer(files, "right", ValveOptions(files, "right"));
    Box pump{};
    ASSERT_TRUE(SettledBox(viewer, "Pump 12", pump));
    viewer.PointAt((pump.x1 + pump.x2) / 2, (pump.y1 + pump.y2) / 2);
    ASSERT_TRUE(Eventually([&] { return viewer.Last("highlight ") == "Pump 12"; }, 10s));
    Viewer::Xdotool({"click", "3"});
    // Beside the boxes, right of them all.
    viewer.PointAt(pump.x2 + 150, (pump.y1 + pump.y2) / 2);
    EXPECT_TRUE(Eventually([&] { return viewer.Last("highlight ") == "-"; }, 10s));
    EXPECT_EQ(viewer.Settled().active, "Valve 3");
    ASSERT_EQ(0, viewer.Close());
    EXPECT_EQ(std::string::npos, Read(files.PathOf("right.journal")).find("\tOnClick\t"));
}

TEST_F(ViewWindow, TheArrowsMoveARingedFocusThatEnterMakesActive) {
    TempFiles files;
    Viewer viewer(files, "keys", ValveOptions(files, "keys"));
    // The keys go to the window under the pointer.
    Box valve{};
    ASSERT_TRUE(SettledBox(viewer, "Valve 3", valve));
    viewer.PointAt(valve.x2 + 150, valve.y1);
    Viewer::Key("Down");
    // The first arrow focuses the active node.
    ASSERT_TRUE(Eventually([&] { return viewer.Last("focus ") == "Valve 3"; }, 10s));
    Viewer::Key("Up");
    ASSERT_TRUE(Eventually([&] { return viewer.Last("focus ") == "Pump 12"; }, 10s));
    Viewer::Key("Return");
    EXPECT_TRUE(Eventually([&] { return viewer.Traced("active Pump 12"); }, 10s));
    Viewer::Key("Escape");
    EXPECT_TRUE(Eventually([&] { return viewer.Last("focus ") == "-"; }, 10s));
    ASSERT_EQ(0, viewer.Close());
    EXPECT_NE(std::string::npos, Read(files.PathOf("keys.journal")).find("\tOnClick\tPump 12\t"));
}

TEST_F(ViewWindow, PlusShowsTheFocusedNodesNeighboursInTheWindow) {
    TempFiles files;
    Viewer viewer(files, "plus", ValveOptions(files, "plus"));
    Box valve{};
    ASSERT_TRUE(SettledBox(viewer, "Valve 3", valve));
    viewer.PointAt(valve.x2 + 150, valve.y1);
    Viewer::Key("Down");
    Viewer::Key("Down");
    ASSERT_TRUE(Eventually([&] { return viewer.Last("focus ") == "Pipe 2"; }, 10s));
    Viewer::Key("plus");
    ASSERT_TRUE(Eventually([&] { return bool(viewer.LastBox("Flow FT-1")); }, 10s));
    const Frame settled = viewer.Settled();
    EXPECT_TRUE(viewer.InWindow(*viewer.LastBox("Flow FT-1"), settled));
    EXPECT_TRUE(viewer.InWindow(*viewer.LastBox("Pipe 2"), settled)) << "the focused node stays in sight";
    EXPECT_EQ(settled.active, "Valve 3");
}

}  // namespace
