// The tool bar's search in a real window: what Enter finds for a name typed
// in part, in full or with spaces, the order of the suggestions, an empty
// entry, and an error that a move clears.

#include "ViewerFixture.h"

namespace {

using namespace windowtest;

// Types text into the search entry (Ctrl+F) and presses Enter.
void Search(const std::string& text) {
    Viewer::Xdotool({"key", "ctrl+f"});
    if (!text.empty()) Viewer::Xdotool({"type", "--delay", "80", text});
    Viewer::Xdotool({"key", "Return"});
}

TEST_F(ViewWindow, EnterTakesTheTypedNameTrimmedOrItsOnlyCompletion) {
    struct Case {
        std::string typed;
        std::string active;  // afterwards
        std::string status;  // the last status line's start
    };
    const Case cases[] = {
        {"Tan", "Reactor 1", "3 names start with \"Tan\": \"Tank 1\", \"Tank 3\", \"Tank 4\""},
        {"Tank 3 ", "Tank 3", ""},
        {"exchanger e-2", "Exchanger E-2", ""},  // the only name that starts so, case ignored
        {"Tank 9", "Reactor 1", "\"Tank 9\" is not in the graph; closest: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TempFiles files;
        Viewer viewer(files, "search", WindowOptions());
        ASSERT_TRUE(Eventually([&] { return viewer.Traced("area ") && !viewer.Nodes("Reactor 1").empty(); }));
        viewer.Settled();
        Search(c.typed);
        ASSERT_TRUE(Eventually([&] { return viewer.Traced("status ") || viewer.Traced("active " + c.active); }));
        EXPECT_TRUE(Eventually([&] { return viewer.Settled().active == c.active; }, 10s)) << viewer.LastFrame().active;
        EXPECT_EQ(0u, viewer.Last("status ").rfind(c.status, 0)) << viewer.Last("status ");
        EXPECT_EQ(0, viewer.Close());
    }
}

TEST_F(ViewWindow, SuggestionsComeInNaturalOrder) {
    TempFiles files;
    Viewer viewer(files, "suggest", WindowOptions());
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("area "); }));
    viewer.Settled();
    Viewer::Xdotool({"key", "ctrl+f"});
    Viewer::Xdotool({"type", "--delay", "80", "Ta"});
    // The sample lists Tank 1, Tank 4 and Tank 3 in that order.
    EXPECT_TRUE(Eventually([&] { return viewer.Last("suggestions ") == "3\tTank 1\tTank 3\tTank 4"; }, 10s))
        << viewer.Last("suggestions ");
    EXPECT_EQ(0, viewer.Close());
}

TEST_F(ViewWindow, EnterOnAnEmptySearchDoesNothing) {
    TempFiles files;
    Viewer viewer(files, "empty", WindowOptions());
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("area "); }));
    viewer.Settled();
    Search("");
    // A search after it shows that the empty one has been handled.
    Search("Tank 3");
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("active Tank 3"); }));
    for (const std::string& line : viewer.Trace()) {
        EXPECT_TRUE(line.rfind("status ", 0) != 0 || line == "status ") << line;
    }
    EXPECT_EQ(0, viewer.Close());
}

TEST_F(ViewWindow, AMoveClearsTheSearchsError) {
    TempFiles files;
    Viewer viewer(files, "cleared", WindowOptions());
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("area ") && !viewer.Nodes("Reactor 1").empty(); }));
    Search("Nowhere");
    ASSERT_TRUE(Eventually([&] { return viewer.Last("status ").find("is not in the graph") != std::string::npos; }));
    const std::string clicked = ClickANeighbour(viewer);
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("active " + clicked); }));
    EXPECT_TRUE(Eventually([&] { return viewer.Last("status ").empty(); }, 10s)) << viewer.Last("status ");
    EXPECT_EQ(0, viewer.Close());
}

}  // namespace
