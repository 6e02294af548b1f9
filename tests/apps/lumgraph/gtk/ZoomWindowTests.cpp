// `lumgraph view` in a real window: zoom by keys and by Ctrl+wheel, fit,
// centre, and panning by dragging the background.

#include <cmath>

#include "ViewerFixture.h"

namespace {

using namespace windowtest;

class ZoomWindow : public ViewWindow {
protected:
    // A viewer on the sample whose first frames have settled, with the pointer
    // over the canvas's middle so that the keys reach it.
    struct ZoomViewer {
        explicit ZoomViewer(const std::string& name)
            : viewerName(name), viewer(files, name, ZoomWindow::SampleOptions(files, name)) {
            EXPECT_TRUE(Eventually([&] { return viewer.Traced("area ") && !viewer.Nodes("Reactor 1").empty(); }));
            viewer.Settled();
            const Box area = viewer.Area();
            viewer.MoveTo(int(area.x1 + area.x2 / 2), int(area.y1 + area.y2 / 2));
        }
        // Presses keys, waits for the zoom to be traced as expected and the
        // window to settle.
        void Key(const std::string& keys, double expected) {
            const std::size_t zooms = ZoomLines();
            Viewer::Xdotool({"key", keys});
            EXPECT_TRUE(Eventually([&] { return ZoomLines() > zooms; }, 10s)) << keys;
            viewer.Settled();
            EXPECT_NEAR(expected, viewer.Zoom(), 1e-4) << keys;
        }
        std::size_t ZoomLines() const {
            std::size_t count = 0;
            for (const std::string& line : viewer.Trace()) count += line.rfind("zoom ", 0) == 0;
            return count;
        }
        // Where the node is now: a centred placement or a glide moves boxes
        // after the activation traced them.
        Box NodeBox(const std::string& name) const {
            if (const auto moved = viewer.LastBox(name)) return *moved;
            for (const auto& [node, box] : viewer.Nodes("Reactor 1")) {
                if (node == name) return box;
            }
            ADD_FAILURE() << "no node " << name;
            return {};
        }
        // A node other than the active one whose middle the window shows now;
        // empty if none.
        std::string NodeInSight() const {
            const Box shown = viewer.Shown();
            for (const auto& [name, traced] : viewer.Nodes("Reactor 1")) {
                const Box box = NodeBox(name);
                const double x = (box.x1 + box.x2) / 2;
                const double y = (box.y1 + box.y2) / 2;
                if (name != "Reactor 1" && x > shown.x1 && x < shown.x2 && y > shown.y1 && y < shown.y2) return name;
            }
            return {};
        }
        // Ends the viewer; gives its journal.
        std::string Journal() {
            EXPECT_EQ(0, viewer.Close());
            return Read(files.PathOf(viewerName + ".journal"));
        }

        TempFiles files;
        std::string viewerName;
        Viewer viewer;
    };
};

TEST_F(ZoomWindow, TheKeysZoomInOutAndBackAndAClickThenStillHitsTheNodeItShows) {
    ZoomViewer z("keys");
    struct Step {
        const char* keys;
        double zoom;  // afterwards
    };
    const Step steps[] = {
        {"ctrl+plus", 1.25}, {"ctrl+equal", 1.5625}, {"ctrl+0", 1.0},
        {"ctrl+minus", 0.8}, {"ctrl+plus", 1.0},     {"ctrl+minus", 0.8},
    };
    for (const Step& step : steps) z.Key(step.keys, step.zoom);
    const std::string name = z.NodeInSight();
    ASSERT_FALSE(name.empty()) << "no neighbour in sight at zoom 0.8";
    const Box box = z.NodeBox(name);
    z.viewer.PointAt((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
    Viewer::Xdotool({"click", "1"});
    EXPECT_TRUE(Eventually([&] { return z.viewer.Traced("active " + name); }));
}

TEST_F(ZoomWindow, CtrlWheelZoomsAroundTheNodeUnderThePointer) {
    ZoomViewer z("wheel");
    const Box reactor = z.NodeBox("Reactor 1");
    const double x = (reactor.x1 + reactor.x2) / 2 + 20;  // off the middle of the window
    const double y = (reactor.y1 + reactor.y2) / 2;
    const auto pixel = z.viewer.PixelOf(x, y);
    z.viewer.MoveTo(pixel.first, pixel.second);
    struct Step {
        const char* button;  // 4 up, 5 down
        double zoom;
    };
    const Step steps[] = {{"4", 1.25}, {"4", 1.5625}, {"5", 1.25}, {"5", 1.0}, {"5", 0.8}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("button ") + step.button);
        const std::size_t zooms = z.ZoomLines();
        Viewer::Xdotool({"keydown", "ctrl", "click", step.button, "keyup", "ctrl"});
        ASSERT_TRUE(Eventually([&] { return z.ZoomLines() > zooms; }, 10s));
        z.viewer.Settled();
        EXPECT_NEAR(step.zoom, z.viewer.Zoom(), 1e-4);
        // The same pixel shows the same point of the drawing, to a pixel
        // (a drawing centred in the window moves in the canvas as the zoom
        // changes its margins).
        const Box moved = z.NodeBox("Reactor 1");
        const auto now = z.viewer.PixelOf(x + moved.x1 - reactor.x1, y + moved.y1 - reactor.y1);
        EXPECT_NEAR(pixel.first, now.first, 1);
        EXPECT_NEAR(pixel.second, now.second, 1);
    }
    EXPECT_EQ("Reactor 1", z.viewer.LastFrame().active);
}

TEST_F(ZoomWindow, FitShowsEveryNodeAndCentrePutsTheActiveNodeInTheMiddle) {
    ZoomViewer z("fit");
    const auto inSight = [&](const Box& box) {
        const Box shown = z.viewer.Shown();
        return box.x1 >= shown.x1 && box.y1 >= shown.y1 && box.x2 <= shown.x2 && box.y2 <= shown.y2;
    };
    const auto all = [&] {
        for (const auto& [name, box] : z.viewer.Nodes("Reactor 1")) {
            if (!inSight(box)) return false;
        }
        return true;
    };
    ASSERT_FALSE(all()) << "the whole neighbourhood is in sight before fit";
    Viewer::Xdotool({"key", "f"});
    ASSERT_TRUE(Eventually([&] { return z.ZoomLines() > 0; }, 10s));
    z.viewer.Settled();
    EXPECT_LT(z.viewer.Zoom(), 1.0);
    for (const auto& [name, box] : z.viewer.Nodes("Reactor 1")) EXPECT_TRUE(inSight(box)) << name;

    // Zoomed in and scrolled away, then centred.
    z.Key("ctrl+plus", z.viewer.Zoom() * 1.25);
    z.Key("ctrl+plus", z.viewer.Zoom() * 1.25);
    z.Key("ctrl+plus", z.viewer.Zoom() * 1.25);
    Viewer::Xdotool({"click", "--repeat", "3", "--delay", "100", "5"});
    z.viewer.Settled();
    const Frame before = z.viewer.LastFrame();
    Viewer::Xdotool({"key", "c"});
    ASSERT_TRUE(Eventually(
        [&] {
            const Frame now = z.viewer.LastFrame();
            return now.scrollX != before.scrollX || now.scrollY != before.scrollY;
        },
        10s));
    z.viewer.Settled();
    const Box reactor = z.NodeBox("Reactor 1");
    const Box shown = z.viewer.Shown();
    EXPECT_NEAR((reactor.x1 + reactor.x2) / 2, (shown.x1 + shown.x2) / 2, 1.0);
    EXPECT_NEAR((reactor.y1 + reactor.y2) / 2, (shown.y1 + shown.y2) / 2, 1.0);
}

TEST_F(ZoomWindow, ADragOnTheBackgroundPansWithoutClickingAndAPressThatHardlyMovesStillClicks) {
    ZoomViewer z("drag");
    // Zoomed in, the drawing is larger than the window both ways and so can
    // pan both ways; zoomed around the window's top left corner, it has
    // room to pan towards the bottom right.
    const Box area = z.viewer.Area();
    z.viewer.MoveTo(int(area.x1) + 2, int(area.y1) + 2);
    z.Key("ctrl+plus", 1.25);
    z.Key("ctrl+plus", 1.5625);
    z.Key("ctrl+plus", 1.953125);
    const double zoom = z.viewer.Zoom();
    // A pixel of the window's middle that shows only background: none of
    // the nodes, nor the buttons and counts around them, within 30 units.
    const Box shown = z.viewer.Shown();
    const auto clear = [&](double x, double y) {
        for (const auto& [name, traced] : z.viewer.Nodes("Reactor 1")) {
            const Box box = z.NodeBox(name);
            if (x > box.x1 - 30 && x < box.x2 + 30 && y > box.y1 - 30 && y < box.y2 + 30) return false;
        }
        return true;
    };
    double x = 0.0, y = 0.0;
    bool found = false;
    for (double fy = 0.3; fy <= 0.7 && !found; fy += 0.05) {
        for (double fx = 0.2; fx <= 0.8 && !found; fx += 0.05) {
            x = shown.x1 + (shown.x2 - shown.x1) * fx;
            y = shown.y1 + (shown.y2 - shown.y1) * fy;
            found = clear(x, y);
        }
    }
    ASSERT_TRUE(found) << "no background in the window's middle";
    const Frame start = z.viewer.LastFrame();
    const auto [px, py] = z.viewer.PixelOf(x, y);
    // Up and to the left: the canvas follows the hand, the scroll grows.
    z.viewer.MoveTo(px, py);
    Viewer::Xdotool({"mousedown", "1"});
    for (int step = 1; step <= 4; ++step) z.viewer.MoveTo(px - 10 * step, py - 8 * step);
    Viewer::Xdotool({"mouseup", "1"});
    ASSERT_TRUE(Eventually([&] { return z.viewer.Last("pan ").find(" end") != std::string::npos; }, 10s));
    const Frame panned = z.viewer.Settled();
    EXPECT_NEAR(start.scrollX + 40 / zoom, panned.scrollX, 1.0);
    EXPECT_NEAR(start.scrollY + 32 / zoom, panned.scrollY, 1.0);
    EXPECT_EQ("Reactor 1", panned.active);
    z.Key("ctrl+0", 1.0);

    // A drag that starts on a node neither pans nor clicks; a press there
    // that moves two pixels is a click. The window takes them in order, so
    // the click's activation comes after the drag was handled.
    const std::string name = z.NodeInSight();
    ASSERT_FALSE(name.empty()) << "no neighbour in sight after the pan";
    const Box node = z.NodeBox(name);
    const auto [nx, ny] = z.viewer.PixelOf((node.x1 + node.x2) / 2, (node.y1 + node.y2) / 2);
    z.viewer.MoveTo(nx, ny);
    Viewer::Xdotool({"mousedown", "1"});
    for (int step = 1; step <= 4; ++step) z.viewer.MoveTo(nx + 10 * step, ny + 8 * step);
    Viewer::Xdotool({"mouseup", "1"});
    z.viewer.MoveTo(nx, ny);
    Viewer::Xdotool({"mousedown", "1"});
    z.viewer.MoveTo(nx + 2, ny + 1);
    Viewer::Xdotool({"mouseup", "1"});
    EXPECT_TRUE(Eventually([&] { return z.viewer.Traced("active " + name); }));
    z.viewer.Settled();
    std::size_t pans = 0;
    for (const std::string& line : z.viewer.Trace()) pans += line.rfind("pan ", 0) == 0;
    EXPECT_EQ(2u, pans) << "a drag from a node panned";
    const std::string journal = z.Journal();
    // The drags clicked nothing, not even the background: one click in all.
    std::size_t clicks = 0;
    for (std::size_t at = 0; (at = journal.find("\tOnClick\t", at)) != std::string::npos; ++at) ++clicks;
    EXPECT_EQ(1u, clicks) << journal;
    EXPECT_NE(std::string::npos, journal.find("\tOnClick\t" + name + "\t"));
}

}  // namespace
