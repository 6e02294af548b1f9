// `lumgraph view` in a real window: clicks, hovers, replay, snapshots,
// scrolling and the neighbour picker.

#include "ViewerFixture.h"

namespace {

using namespace windowtest;

TEST_F(ViewWindow, AClickMakesTheNodeActiveAndTheViewScrollsTowardsIt) {
    TempFiles files;
    Viewer viewer(files, "click", SampleOptions(files, "click"));
    const std::string clicked = ClickANeighbour(viewer);
    ASSERT_FALSE(clicked.empty());
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("active " + clicked); })) << clicked;
    viewer.Settled();
    // Where the clicked node stands in the window at each frame from the
    // click on: the view scrolls, or a drawing centred in the window moves
    // its boxes, towards it.
    std::set<std::pair<double, double>> places;
    std::optional<Box> box;
    bool seen = false;
    const std::string boxPrefix = "box " + clicked + "\t";
    for (const std::string& line : viewer.Trace()) {
        if (line.rfind(boxPrefix, 0) == 0) {
            Box b{};
            std::istringstream(line.substr(boxPrefix.size())) >> b.x1 >> b.y1 >> b.x2 >> b.y2;
            box = b;
        } else if (line.rfind("frame ", 0) == 0) {
            std::istringstream fields(line.substr(6));
            double ms = 0, scrollX = 0, scrollY = 0;
            std::string active;
            fields >> ms >> scrollX >> scrollY;
            std::getline(fields >> std::ws, active);
            seen = seen || active == clicked;
            if (seen && box) places.emplace(box->x1 - scrollX, box->y1 - scrollY);
        }
    }
    // The animation passes through places between the start and the end.
    EXPECT_GE(places.size(), 3u);
    ASSERT_EQ(0, viewer.Close());
    EXPECT_NE(std::string::npos, Read(files.PathOf("click.journal")).find("\tOnClick\t" + clicked + "\t"));
}

TEST_F(ViewWindow, AHoverShowsTheNodesTooltip) {
    TempFiles files;
    Viewer viewer(files, "hover", SampleOptions(files, "hover"));
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("area ") && !viewer.Nodes("Reactor 1").empty(); }));
    viewer.Settled();
    for (const auto& [name, box] : viewer.Nodes("Reactor 1")) {
        if (name != "Reactor 1") continue;
        viewer.PointAt((box.x1 + box.x2) / 2 - 3, (box.y1 + box.y2) / 2);
        viewer.PointAt((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
    }
    EXPECT_TRUE(Eventually([&] { return viewer.Traced("tooltip "); }, 10s));
    ASSERT_EQ(0, viewer.Close());
    EXPECT_NE(std::string::npos, Read(files.PathOf("hover.journal")).find("\tOnTooltip\tReactor 1\t"));
}

TEST_F(ViewWindow, AReplayedJournalEndsWhereTheRecordedSessionEnded) {
    TempFiles files;
    Frame recorded;
    {
        Viewer viewer(files, "record", SampleOptions(files, "record"));
        const std::string clicked = ClickANeighbour(viewer);
        ASSERT_TRUE(Eventually([&] { return viewer.Traced("active " + clicked); }));
        recorded = viewer.Settled();
        ASSERT_EQ(0, viewer.Close());
    }
    std::vector<std::string> options = WindowOptions();
    options.insert(options.end(), {"--replay", files.PathOf("record.journal")});
    Viewer replay(files, "replay", options);
    ASSERT_TRUE(Eventually([&] { return replay.Traced("replay-done "); }));
    const Frame replayed = replay.Settled();
    EXPECT_EQ(recorded.active, replayed.active);
    EXPECT_EQ(recorded.scrollX, replayed.scrollX);
    EXPECT_EQ(recorded.scrollY, replayed.scrollY);
    EXPECT_EQ(0, replay.Close());
}

// The pixels from x1, y1 up to x2, y2 (not included).
struct Span {
    int x1, y1, x2, y2;
    int Size() const { return std::max(x2 - x1, 0) * std::max(y2 - y1, 0); }
};

// A PNG file's pixels, 0xRRGGBB each (the window's are opaque).
class Picture {
public:
    explicit Picture(const std::string& path) : _Image(cairo_image_surface_create_from_png(path.c_str())) {
        cairo_surface_flush(_Image);
    }
    ~Picture() { cairo_surface_destroy(_Image); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Read() const { return cairo_surface_status(_Image) == CAIRO_STATUS_SUCCESS; }
    int Width() const { return cairo_image_surface_get_width(_Image); }
    int Height() const { return cairo_image_surface_get_height(_Image); }
    std::uint32_t At(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(_Image) + y * cairo_image_surface_get_stride(_Image);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    }
    // How many of the span's pixels are colour.
    int Count(const Span& span, std::uint32_t colour) const {
        int count = 0;
        for (int y = std::max(span.y1, 0); y < std::min(span.y2, Height()); ++y) {
            for (int x = std::max(span.x1, 0); x < std::min(span.x2, Width()); ++x) count += At(x, y) == colour;
        }
        return count;
    }

private:
    cairo_surface_t* _Image;
};

// The canvas's background and the active node's fill, as the module draws
// them in each theme (0xRRGGBB).
struct Theme {
    const char* name;
    std::uint32_t background;
    std::uint32_t activeFill;
};
constexpr Theme kThemes[] = {{"light", 0xFFFFFFu, 0xDDF3E6u}, {"dark", 0x1E2328u, 0xC4EBD3u}};

TEST_F(ViewWindow, TheSnapshotShowsTheActiveNodeFilledInItsColourWhereItsBoxIsAndTheBackgroundAroundIt) {
    TempFiles files;
    const std::string png = files.PathOf("window.png");
    std::vector<std::string> options = SampleOptions(files, "shot");
    options.insert(options.end(), {"--snapshot", png});
    Viewer viewer(files, "shot", options);
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("area ") && viewer.LastBox("Reactor 1"); }));
    viewer.Settled();
    const Box box = *viewer.LastBox("Reactor 1");
    ASSERT_TRUE(viewer.InWindow(box, viewer.LastFrame()));
    const auto [left, top] = viewer.PixelOf(box.x1, box.y1);
    const auto [right, bottom] = viewer.PixelOf(box.x2, box.y2);
    ASSERT_EQ(0, viewer.Close());
    const Picture picture(png);
    ASSERT_TRUE(picture.Read());
    // The border (3 pixels) and a little more lie between the traced box
    // and the inner part, whose fill the label and its mark leave two thirds of.
    const Span inner{left + 8, top + 8, right - 8, bottom - 8};
    // Around the box, past its border, only the links cross the background.
    const Span around{left - 14, top - 14, right + 14, bottom + 14};
    const Span near{left - 10, top - 10, right + 10, bottom + 10};
    const auto ring = [&](std::uint32_t colour) { return picture.Count(around, colour) - picture.Count(near, colour); };
    const Theme& theme = *std::max_element(std::begin(kThemes), std::end(kThemes), [&](const Theme& a, const Theme& b) {
        return ring(a.background) < ring(b.background);
    });
    SCOPED_TRACE(theme.name);
    EXPECT_GT(picture.Count(inner, theme.activeFill), inner.Size() / 2)
        << "the active node's fill is not inside its box at " << left << "," << top;
    EXPECT_GT(ring(theme.background), (around.Size() - near.Size()) * 9 / 10)
        << "no background around the active node's box";
    EXPECT_EQ(0, ring(theme.activeFill)) << "the active node's fill spills out of its box";
}

TEST_F(ViewWindow, TheWheelScrollsTheCanvasDownAndUp) {
    TempFiles files;
    Viewer viewer(files, "wheel", SampleOptions(files, "wheel"));
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("area ") && !viewer.Nodes("Reactor 1").empty(); }));
    const Frame start = viewer.Settled();
    const Box area = viewer.Area();
    viewer.PointAt(start.scrollX + area.x2 / 2, start.scrollY + area.y2 / 2);
    Viewer::Xdotool({"click", "5"});
    ASSERT_TRUE(Eventually([&] { return viewer.LastFrame().scrollY > start.scrollY; }));
    const Frame down = viewer.Settled();
    EXPECT_EQ(start.scrollX, down.scrollX);
    Viewer::Xdotool({"click", "--repeat", "2", "--delay", "100", "4"});
    ASSERT_TRUE(Eventually([&] { return viewer.LastFrame().scrollY < down.scrollY; }));
    EXPECT_EQ(start.scrollX, viewer.Settled().scrollX);
    EXPECT_EQ(0, viewer.Close());
}

// A hub with 60 leaves, "s00" to "s59", shown 10 at a time: after a click
// on the summary the first 20 are shown. The window is wide enough for the
// summary beside the first 10.
std::vector<std::string> StarOptions(const TempFiles& files) {
    std::string dot = "digraph star {\n";
    for (int i = 0; i < 60; ++i) dot += std::string("  hub -> s") + (i < 10 ? "0" : "") + std::to_string(i) + ";\n";
    return {files.Write("star.dot", dot + "}\n"), "--active", "hub", "--limit", "10", "--size", "1000x420"};
}

TEST_F(ViewWindow, ASummaryOpensAPickerThatFiltersAllItsNeighbours) {
    struct Case {
        std::string typed;
        std::vector<std::string> keys;  // pressed after typing
        std::string rowsLeft;
        std::string active;  // afterwards
    };
    const Case cases[] = {
        {"S47", {"Return"}, "1", "s47"},                  // case ignored; a leaf still hidden
        {"s4", {"Return"}, "10", "s40"},                  // Enter in the entry takes the first row left
        {"s0", {"Down", "Down", "Return"}, "10", "s01"},  // from the entry into the list
        {"s3", {"Escape"}, "10", "hub"},                  // closes, picks nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " then " + c.keys.back());
        TempFiles files;
        Viewer viewer(files, "star", StarOptions(files));
        ASSERT_TRUE(Eventually([&] { return viewer.Traced("area ") && !viewer.Summaries("hub").empty(); }));
        const Frame now = viewer.Settled();
        const auto summaries = viewer.Summaries("hub");
        ASSERT_EQ("1 hub", summaries.front().first);
        const Box box = summaries.front().second;
        ASSERT_LE(box.x2, now.scrollX + viewer.Area().x2) << "the summary lies outside the window";
        viewer.PointAt((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
        Viewer::Xdotool({"click", "1"});
        // Every leaf, the 20 the click leaves on the canvas marked.
        ASSERT_TRUE(Eventually([&] { return viewer.Traced("picker "); }));
        EXPECT_EQ("60 20", viewer.Last("picker "));
        Viewer::Xdotool({"type", "--delay", "50", c.typed});
        EXPECT_TRUE(Eventually([&] { return viewer.Last("picker-rows ") == c.rowsLeft; }, 10s))
            << viewer.Last("picker-rows ");
        std::vector<std::string> keys{"key", "--delay", "100"};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        Viewer::Xdotool(keys);
        ASSERT_TRUE(Eventually([&] { return viewer.Traced("picker-closed"); }, 10s));
        EXPECT_TRUE(Eventually([&] { return viewer.Settled().active == c.active; }, 10s)) << viewer.LastFrame().active;
        EXPECT_EQ(0, viewer.Close());
    }
}

// A GL renderer keeps a widget's drawing as one texture, and no GPU takes
// one a few hundred thousand pixels wide: the window must draw only what it
// shows. A hub of 3,000 leaves in one row makes such a canvas.
TEST_F(ViewWindow, ACanvasWiderThanAnyTextureShowsAndScrollsWithTheGLRenderer) {
    TempFiles files;
    std::string dot = "digraph wide {\n";
    for (int i = 0; i < 3000; ++i) dot += "  hub -> leaf" + std::to_string(i) + ";\n";
    const std::string path = files.Write("wide.dot", dot + "}\n");
    Viewer viewer(files, "wide", {path, "--active", "hub", "--limit", "0", "--size", "600x400"}, "gl");
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("renderer ") || !viewer.Running(); }, 60s));
    const std::string renderer = viewer.Last("renderer ");
    // GTK fell back to another renderer: the machine's X server has no GL.
    if (!renderer.empty() && renderer.find("GL") == std::string::npos) {
        viewer.Close();
        GTEST_SKIP() << "GTK could not start its GL renderer under Xvfb (it chose " << renderer << ")";
    }
    ASSERT_TRUE(Eventually([&] { return !viewer.Nodes("hub").empty() || !viewer.Running(); }, 60s));
    const Frame start = viewer.Settled();
    ASSERT_TRUE(viewer.Running()) << "the window ended with its first frames";
    double right = 0.0;
    for (const auto& [name, box] : viewer.Nodes("hub")) right = std::max(right, box.x2);
    ASSERT_GT(right, 65536.0) << "the canvas is not wider than a texture can be";

    // Shift turns the wheel sideways.
    const Box area = viewer.Area();
    viewer.PointAt(start.scrollX + area.x2 / 2, start.scrollY + area.y2 / 2);
    Viewer::Xdotool({"keydown", "shift", "click", "--repeat", "3", "--delay", "100", "5", "keyup", "shift"});
    ASSERT_TRUE(Eventually([&] { return viewer.LastFrame().scrollX > start.scrollX || !viewer.Running(); }));
    const Frame wheeled = viewer.Settled();
    ASSERT_TRUE(viewer.Running()) << "the window ended as it scrolled";
    EXPECT_GT(wheeled.scrollX, start.scrollX);
    EXPECT_EQ(start.scrollY, wheeled.scrollY);

    // A click on the horizontal bar's trough, far right of its thumb.
    viewer.PointAt(wheeled.scrollX + area.x2 - 10, wheeled.scrollY + area.y2 + 4);
    Viewer::Xdotool({"click", "1"});
    ASSERT_TRUE(Eventually([&] { return viewer.LastFrame().scrollX > wheeled.scrollX || !viewer.Running(); }));
    viewer.Settled();
    EXPECT_EQ(0, viewer.Close());
}

TEST(ViewWithoutDisplay, SaysSoAndPointsToRender) {
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + LUMGRAPH_BINARY + " view 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    EXPECT_EQ(2, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_NE(std::string::npos, output.find("no display")) << output;
    EXPECT_NE(std::string::npos, output.find("lumgraph render")) << output;
}

}  // namespace
