// The tool bar in a real window: depth and layout and their keys, the
// title, another graph file opened, the help.

#include "ViewerFixture.h"

namespace {

using namespace windowtest;

// The trace's lines after the last one equal to marker; none without it.
std::vector<std::string> After(const Viewer& viewer, const std::string& marker) {
    const std::vector<std::string> lines = viewer.Trace();
    const auto last = std::find(lines.rbegin(), lines.rend(), marker);
    if (last == lines.rend()) return {};
    return std::vector<std::string>(last.base(), lines.end());
}

std::size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

// Without a window manager the keyboard follows the pointer: it must stand
// over the window for keys to reach it.
void PointInto(const Viewer& viewer) {
    const Frame now = viewer.LastFrame();
    viewer.PointAt(now.scrollX + 2, now.scrollY + 2);
}

// Whether a window of the display has a title that holds name.
bool WindowNamed(const std::string& name) {
    return WaitFor(Spawn({"xdotool", "search", "--onlyvisible", "--name", name}, Viewer::Environment())) == 0;
}

TEST_F(ViewWindow, DepthAndLayoutFollowTheirKeysWhileATextEntryKeepsItsOwn) {
    TempFiles files;
    Viewer viewer(files, "keys", WindowOptions());  // depth 2
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("area ") && !viewer.Nodes("Reactor 1").empty(); }));
    viewer.Settled();
    PointInto(viewer);
    const std::size_t atTwo = viewer.Nodes("Reactor 1").size();
    struct Case {
        std::string key;
        std::string line;
        std::function<bool(std::size_t)> nodes;  // of the neighbourhood traced after the line
    };
    const Case cases[] = {
        {"bracketright", "depth 3", [&](std::size_t n) { return n > atTwo; }},
        {"bracketleft", "depth 2", [&](std::size_t n) { return n == atTwo; }},
        {"bracketleft", "depth 1", [&](std::size_t n) { return n > 1 && n < atTwo; }},
        {"l", "layout force", [&](std::size_t n) { return n > 1 && n < atTwo; }},
        {"l", "layout layered", [&](std::size_t n) { return n > 1 && n < atTwo; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " -> " + c.line);
        const std::size_t before = Count(viewer.Trace(), c.line);
        Viewer::Xdotool({"key", c.key});
        ASSERT_TRUE(Eventually([&] { return Count(viewer.Trace(), c.line) == before + 1; })) << viewer.Trace().back();
        ASSERT_TRUE(Eventually([&] { return Count(After(viewer, c.line), "active Reactor 1") == 1; }));
        viewer.Settled();
        const std::size_t nodes = Count(After(viewer, c.line), "node ");
        EXPECT_TRUE(c.nodes(nodes)) << nodes << " nodes, " << atTwo << " at depth 2";
    }
    // A switches the glide off and on again.
    for (const char* line : {"animate off", "animate on"}) {
        Viewer::Xdotool({"key", "a"});
        EXPECT_TRUE(Eventually([&] { return viewer.Last("animate ") == std::string(line).substr(8); })) << line;
    }
    // In the search entry, L is a letter.
    const std::size_t layouts = Count(viewer.Trace(), "layout ");
    Viewer::Xdotool({"key", "ctrl+f"});
    Viewer::Xdotool({"key", "l"});
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("suggestions "); }));
    EXPECT_EQ(layouts, Count(viewer.Trace(), "layout "));
    EXPECT_EQ(0, viewer.Close());
}

TEST_F(ViewWindow, TheTitleNamesTheGraphAndTheActiveNode) {
    TempFiles files;
    {
        Viewer viewer(files, "sample", WindowOptions());
        ASSERT_TRUE(Eventually([&] { return viewer.Last("title ") == "Reactor 1 — sample — lumgraph"; }))
            << viewer.Last("title ");
        const std::string clicked = ClickANeighbour(viewer);
        EXPECT_TRUE(Eventually([&] { return viewer.Last("title ") == clicked + " — sample — lumgraph"; }))
            << viewer.Last("title ");
        EXPECT_EQ(0, viewer.Close());
    }
    // A record's first field may be empty: the first line with text names it.
    const std::string path = files.Write("loop.gv", "digraph { a -> b -> a; b [label=\"\\nDecl\"]; }\n");
    Viewer viewer(files, "file", {path, "--active", "b"});
    EXPECT_TRUE(Eventually([&] { return viewer.Last("title ") == "Decl — loop.gv — lumgraph"; }))
        << viewer.Last("title ");
    EXPECT_EQ(0, viewer.Close());
}

TEST_F(ViewWindow, AGraphFileOpensAgainOrTheGraphStaysAndTheStatusSaysWhy) {
    // The chooser starts at the file shown: Enter opens it again, as it is
    // now on disk.
    struct Case {
        std::string name;
        std::string content;
        std::string title;  // afterwards
        bool opens;
    };
    const Case cases[] = {
        {"plant.gv", "digraph { x -> y; }\n", "x — plant.gv — lumgraph", true},
        {"plant.gv", "digraph { x -> ; }\n", "b — plant.gv — lumgraph", false},
        {"plant.json", "{\"nodes\": []}\n", "b — plant.json — lumgraph", false},  // nothing to show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        TempFiles files;
        const std::string path = files.Write(c.name, c.name.ends_with(".gv")
                                                         ? "digraph { a -> b -> a; }\n"
                                                         : R"({"nodes": [{"id": "a"}, {"id": "b"}]})");
        Viewer viewer(files, "open", {path, "--active", "b"});
        ASSERT_TRUE(Eventually([&] { return viewer.Last("title ") == "b — " + c.name + " — lumgraph"; }))
            << viewer.Last("title ");
        viewer.Settled();
        files.Write(c.name, c.content);
        PointInto(viewer);
        Viewer::Xdotool({"key", "ctrl+o"});
        ASSERT_TRUE(Eventually([] { return WindowNamed("Open a graph file"); }));
        Viewer::Xdotool(
            {"search", "--onlyvisible", "--name", "Open a graph file", "mousemove", "--window", "%1", "40", "40"});
        // The chooser takes Enter once it has the focus and has selected the
        // file, and shows no sign of either: Enter again each second it
        // stays open without the window's answer.
        for (int tries = 0; tries < 30 && !viewer.Traced("status "); ++tries) {
            if (WindowNamed("Open a graph file")) Viewer::Xdotool({"key", "Return"});
            Eventually([&] { return viewer.Traced("status "); }, 1s);
        }
        ASSERT_TRUE(viewer.Traced("status "));
        const std::string status = viewer.Last("status ");
        if (c.opens) {
            EXPECT_EQ("Opened " + path, status);
            EXPECT_EQ(c.name, viewer.Last("graph "));
        } else {
            // A failure names the file and says the graph shown stays.
            EXPECT_EQ(0u, status.rfind(path, 0)) << status;
            EXPECT_NE(std::string::npos, status.find("; still showing " + c.name)) << status;
            EXPECT_FALSE(viewer.Traced("graph "));
        }
        EXPECT_TRUE(Eventually([&] { return viewer.Last("title ") == c.title; })) << viewer.Last("title ");
        EXPECT_EQ(0, viewer.Close());
    }
}

TEST_F(ViewWindow, F1AndTheQuestionMarkShowTheHelp) {
    for (const std::string key : {"F1", "question"}) {
        SCOPED_TRACE(key);
        TempFiles files;
        Viewer viewer(files, "help", WindowOptions());
        ASSERT_TRUE(Eventually([&] { return viewer.Traced("title "); }));
        viewer.Settled();
        PointInto(viewer);
        EXPECT_FALSE(WindowNamed("keys and mouse"));
        Viewer::Xdotool({"key", key});
        EXPECT_TRUE(Eventually([&] { return viewer.Traced("help"); }));
        EXPECT_TRUE(Eventually([] { return WindowNamed("keys and mouse"); }));
        EXPECT_EQ(0, viewer.Close());
    }
}

}  // namespace
