// The canvas's context menu in a real window: on a node, each item does
// what it says; on the background, the background's menu.

#include "ViewerFixture.h"

namespace {

using namespace windowtest;

// The first shown node other than Reactor 1 that lies inside the window,
// and the middle of its box.
std::pair<std::string, std::pair<double, double>> ANeighbourInSight(const Viewer& viewer) {
    const Frame now = viewer.Settled();
    const Box area = viewer.Area();
    for (const auto& [name, box] : viewer.Nodes("Reactor 1")) {
        const bool inside = box.x1 >= now.scrollX && box.y1 >= now.scrollY && box.x2 <= now.scrollX + area.x2 &&
                            box.y2 <= now.scrollY + area.y2;
        if (name != "Reactor 1" && inside) return {name, {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2}};
    }
    ADD_FAILURE() << "no neighbour of Reactor 1 in the window";
    return {};
}

// Opens the menu of a neighbour in sight once the window has settled, and
// chooses the item downs presses below the first; gives the node's name.
std::string ChooseInTheMenuOfANeighbour(const Viewer& viewer, int downs) {
    if (!Eventually([&] { return viewer.Traced("area ") && !viewer.Nodes("Reactor 1").empty(); })) {
        ADD_FAILURE() << "no nodes traced";
        return "";
    }
    const auto [name, middle] = ANeighbourInSight(viewer);
    if (name.empty()) return "";
    viewer.PointAt(middle.first, middle.second);
    Viewer::Xdotool({"click", "3"});
    if (!Eventually([&] { return viewer.Traced("menu node " + name); })) {
        ADD_FAILURE() << "no menu on " << name;
        return "";
    }
    std::vector<std::string> keys{"key"};
    keys.insert(keys.end(), downs, "Down");
    keys.push_back("Return");
    Viewer::Xdotool(keys);
    return name;
}

TEST_F(ViewWindow, TheContextMenuOfANodeDoesWhatItsItemsSay) {
    struct Case {
        int downs;           // key presses from the first item
        std::string action;  // traced when chosen
        // What the trace holds afterwards, given the node's name.
        std::function<std::string(const std::string&)> expected;
    };
    const Case cases[] = {
        {0, "activate", [](const std::string& name) { return "active " + name; }},
        {4, "copy-name", [](const std::string& name) { return "clipboard " + name; }},
        {5, "copy-dot", [](const std::string&) { return std::string("clipboard digraph"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        TempFiles files;
        Viewer viewer(files, "menu", WindowOptions());
        const std::string name = ChooseInTheMenuOfANeighbour(viewer, c.downs);
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(Eventually([&] { return viewer.Traced("menu " + c.action); })) << viewer.Last("menu ");
        EXPECT_TRUE(Eventually([&] { return viewer.Traced(c.expected(name)); })) << viewer.Last("clipboard ");
        EXPECT_EQ(0, viewer.Close());
    }
}

TEST_F(ViewWindow, TheCopiedNeighbourhoodHoldsTheShownNodes) {
    TempFiles files;
    Viewer viewer(files, "dot", WindowOptions());
    ASSERT_FALSE(ChooseInTheMenuOfANeighbour(viewer, 5).empty());
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("clipboard "); }));
    const std::string dot = viewer.Last("clipboard ");
    for (const auto& [shown, box] : viewer.Nodes("Reactor 1")) {
        EXPECT_NE(std::string::npos, dot.find(shown)) << shown << " not in " << dot;
    }
    EXPECT_EQ(0, viewer.Close());
}

TEST_F(ViewWindow, TheBackgroundHasAMenuOfItsOwn) {
    TempFiles files;
    Viewer viewer(files, "background", WindowOptions());
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("area ") && !viewer.Nodes("Reactor 1").empty(); }));
    const Frame now = viewer.Settled();
    const Box area = viewer.Area();
    // A point of the window on no node's box.
    const auto onABox = [&](double x, double y) {
        for (const auto& [name, box] : viewer.Nodes("Reactor 1")) {
            if (x >= box.x1 - 4 && x <= box.x2 + 4 && y >= box.y1 - 16 && y <= box.y2 + 16) return true;
        }
        return false;
    };
    std::optional<std::pair<double, double>> free;
    for (double x = now.scrollX + 10; x < now.scrollX + area.x2 && !free; x += 20) {
        for (double y = now.scrollY + 10; y < now.scrollY + area.y2 && !free; y += 20) {
            if (!onABox(x, y)) free = std::make_pair(x, y);
        }
    }
    ASSERT_TRUE(free);
    viewer.PointAt(free->first, free->second);
    Viewer::Xdotool({"click", "3"});
    EXPECT_TRUE(Eventually([&] { return viewer.Traced("menu background"); }));
    EXPECT_FALSE(viewer.Traced("menu node "));
    // Its first item fits the drawing to the window: the zoom changes.
    ASSERT_FALSE(viewer.Traced("zoom "));
    Viewer::Xdotool({"key", "Return"});
    EXPECT_TRUE(Eventually([&] { return viewer.Traced("menu fit"); })) << viewer.Last("menu ");
    EXPECT_TRUE(Eventually([&] { return viewer.Traced("zoom "); }));
    EXPECT_EQ(0, viewer.Close());
}

TEST_F(ViewWindow, HideInTheMenuOfANodeTakesItOffTheCanvas) {
    TempFiles files;
    Viewer viewer(files, "hide", WindowOptions());
    const std::string name = ChooseInTheMenuOfANeighbour(viewer, 3);
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(Eventually([&] { return viewer.Traced("menu hide"); })) << viewer.Last("menu ");
    ASSERT_TRUE(Eventually([&] { return !viewer.FilterChanges().empty(); }));
    EXPECT_NE("0", viewer.Last("filtered "));
    // The nodes shown after the filters changed: the hidden one is not among them.
    const std::set<std::string> shown = viewer.FilterChanges().back();
    EXPECT_EQ(0u, shown.count(name)) << name << " still shown";
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(0, viewer.Close());
}

}  // namespace
