// The side panel and the overview of `lumgraph view`, driven from the
// keyboard and the mouse: filters hide nodes, a row of the shown nodes makes
// its node active, a click in the overview scrolls the canvas there.

#include "ViewerFixture.h"

namespace {

using namespace windowtest;

// The names of the nodes shown after the last change of the filters; before
// any, those shown with Reactor 1 active.
std::set<std::string> FilteredNodes(const Viewer& viewer) {
    const std::vector<std::set<std::string>> changes = viewer.FilterChanges();
    if (!changes.empty()) return changes.back();
    std::set<std::string> names;
    for (const auto& [name, box] : viewer.Nodes("Reactor 1")) names.insert(name);
    return names;
}

std::size_t Count(const Viewer& viewer, const std::string& prefix) {
    std::size_t count = 0;
    for (const std::string& line : viewer.Trace()) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

bool AnyStartsWith(const std::set<std::string>& names, const std::string& prefix) {
    for (const std::string& name : names) {
        if (name.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

std::vector<std::string> PanelOptions() { return {"--active", "Reactor 1", "--depth", "2", "--size", "800x600"}; }

void OpenPanel(const Viewer& viewer) {
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("area ") && !viewer.Nodes("Reactor 1").empty(); }));
    viewer.Settled();
    Viewer::Xdotool({"key", "F9"});
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("panel 1") && viewer.Traced("panel-rows "); }));
}

TEST_F(ViewWindow, ThePanelsPatternAndKindChecksHideNodes) {
    TempFiles files;
    Viewer viewer(files, "filters", PanelOptions());
    OpenPanel(viewer);
    const std::size_t all = viewer.Nodes("Reactor 1").size();
    ASSERT_TRUE(AnyStartsWith(FilteredNodes(viewer), "Valve "));
    ASSERT_TRUE(AnyStartsWith(FilteredNodes(viewer), "Controller "));

    // Alt+H goes to the pattern entry.
    Viewer::Xdotool({"key", "alt+h"});
    Viewer::Xdotool({"type", "VALVE*"});
    ASSERT_TRUE(
        Eventually([&] { return !viewer.FilterChanges().empty() && !AnyStartsWith(FilteredNodes(viewer), "Valve "); }));
    std::set<std::string> shown = FilteredNodes(viewer);
    EXPECT_EQ(shown.count("Reactor 1"), 1u);
    EXPECT_LT(shown.size(), all);
    ASSERT_TRUE(AnyStartsWith(shown, "Controller "));
    const std::size_t filtered = viewer.FilterChanges().size();

    // Then the first kind's check: the sample's kinds in order start with controller.
    Viewer::Xdotool({"key", "Tab"});
    Viewer::Xdotool({"key", "space"});
    ASSERT_TRUE(Eventually([&] { return viewer.FilterChanges().size() > filtered; }));
    shown = FilteredNodes(viewer);
    EXPECT_FALSE(AnyStartsWith(shown, "Controller "));
    EXPECT_FALSE(AnyStartsWith(shown, "Valve "));
    EXPECT_EQ(shown.count("Reactor 1"), 1u);
    EXPECT_EQ(0, viewer.Close());
}

TEST_F(ViewWindow, ActivatingARowOfTheShownNodesMakesItsNodeActive) {
    TempFiles files;
    Viewer viewer(files, "rows", PanelOptions());
    OpenPanel(viewer);
    const std::size_t listed = Count(viewer, "panel-rows ");
    // The first row is the farthest incoming node; the next one is nearer.
    Viewer::Xdotool({"key", "Down"});
    Viewer::Xdotool({"key", "Return"});
    ASSERT_TRUE(Eventually([&] { return viewer.Last("active ") != "Reactor 1"; }));
    const std::string active = viewer.Last("active ");
    bool wasShown = false;
    for (const auto& [name, box] : viewer.Nodes("Reactor 1")) wasShown = wasShown || name == active;
    EXPECT_TRUE(wasShown) << active;
    EXPECT_EQ(viewer.Settled().active, active);
    // The list follows the new neighbourhood.
    EXPECT_TRUE(Eventually([&] { return Count(viewer, "panel-rows ") > listed; }));
    EXPECT_EQ(0, viewer.Close());
}

TEST_F(ViewWindow, AClickOrADragInTheOverviewScrollsTheCanvasThere) {
    TempFiles files;
    // Wider than the tool bar, so that the panel narrows the canvas rather
    // than widening the window.
    Viewer viewer(files, "minimap", Sized(WindowOptions(), "1100x400"));
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("area ") && !viewer.Nodes("Reactor 1").empty(); }));
    viewer.Settled();
    Viewer::Xdotool({"key", "m"});
    ASSERT_TRUE(Eventually([&] { return !viewer.Last("minimap ").empty(); }));
    // The side panel narrows the canvas, and the map moves with its corner.
    const std::string before = viewer.Last("minimap ");
    Viewer::Xdotool({"key", "F9"});
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("panel 1") && viewer.Last("minimap ") != before; }));
    // The map takes its new size after the paint that found it.
    viewer.Settled();
    Box map{};
    std::istringstream(viewer.Last("minimap ")) >> map.x1 >> map.y1 >> map.x2 >> map.y2;
    ASSERT_GT(map.x2, 4.0);
    ASSERT_GT(map.y2, 4.0);
    // A point of the toplevel window, as the canvas stands now.
    const auto clickAt = [&](double x, double y) {
        const Frame now = viewer.Settled();
        const Box area = viewer.Area();
        viewer.PointAt(x - area.x1 + now.scrollX, y - area.y1 + now.scrollY);
        Viewer::Xdotool({"click", "1"});
    };
    const auto at = [&](double x, double y) {
        return Eventually([&] {
            const Frame now = viewer.LastFrame();
            return now.scrollX == x && now.scrollY == y;
        });
    };
    // The top left corner: the window as far up and left as it goes.
    clickAt(map.x1 + 2, map.y1 + 2);
    ASSERT_TRUE(at(0, 0));
    // The bottom right corner: as far down and right, past where it was.
    clickAt(map.x1 + map.x2 - 2, map.y1 + map.y2 - 2);
    ASSERT_TRUE(Eventually([&] { return viewer.LastFrame().scrollY > 0; }));
    const Frame far = viewer.Settled();
    EXPECT_GT(far.scrollY, 0);
    // Its middle, between the two.
    clickAt(map.x1 + map.x2 / 2, map.y1 + map.y2 / 2);
    ASSERT_TRUE(Eventually([&] { return viewer.LastFrame().scrollY < far.scrollY; }));
    EXPECT_GT(viewer.Settled().scrollY, 0);
    // A drag from the top left corner down: the window follows the pointer.
    clickAt(map.x1 + 2, map.y1 + 2);
    ASSERT_TRUE(at(0, 0));
    const Frame start = viewer.Settled();
    const Box area = viewer.Area();
    viewer.PointAt(map.x1 + 2 - area.x1 + start.scrollX, map.y1 + 2 - area.y1 + start.scrollY);
    Viewer::Xdotool({"mousedown", "1"});
    // Moves relative to the pointer: the canvas scrolls under it meanwhile.
    for (int step = 0; step < 4; ++step) {
        Viewer::Xdotool({"mousemove_relative", "--", "0", std::to_string(int((map.y2 - 4) / 4))});
    }
    Viewer::Xdotool({"mouseup", "1"});
    ASSERT_TRUE(Eventually([&] { return viewer.LastFrame().scrollY == far.scrollY; }));
    // M hides it again.
    Viewer::Xdotool({"key", "m"});
    EXPECT_TRUE(Eventually([&] { return viewer.Traced("minimap-hidden"); }));
    EXPECT_EQ(0, viewer.Close());
}

}  // namespace
