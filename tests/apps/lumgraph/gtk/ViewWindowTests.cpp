// `lumgraph view` in a real window, on an X server of the test's own (Xvfb),
// driven with synthetic input (xdotool) and observed through its trace,
// journal and snapshot.

#include <gtest/gtest.h>

#include <cairo.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFiles.h"

namespace {

using namespace std::chrono_literals;

pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

int WaitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 30s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Box {
    double x1, y1, x2, y2;
};

struct Frame {
    double scrollX = 0.0;
    double scrollY = 0.0;
    std::string active;
};

Frame ParseFrame(const std::string& line) {
    std::istringstream in(line.substr(6));
    Frame frame;
    long long ms = 0;
    in >> ms >> frame.scrollX >> frame.scrollY >> std::ws;
    std::getline(in, frame.active);
    return frame;
}

// One X server for the whole suite.
class XServer {
public:
    static XServer& Get() {
        static XServer server;
        return server;
    }
    bool Running() const { return _Pid > 0; }
    const std::string& Display() const { return _Display; }

private:
    XServer() {
        // Suites run side by side, and a display may be taken by another
        // server: the next free number is tried, and a server that ended
        // at once (its display was taken after all) is not used.
        for (int tries = 0, number = 90 + static_cast<int>(::getpid() % 400); tries < 20; ++tries, ++number) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
            _Display = ":" + std::to_string(number);
            _Pid = Spawn({"Xvfb", _Display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {});
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            const auto alive = [&] { return ::waitpid(_Pid, nullptr, WNOHANG) == 0; };
            if (Eventually([&] { return !alive() || std::filesystem::exists(socket); }, 10s) && alive()) return;
            ::kill(_Pid, SIGTERM);
            WaitFor(_Pid);
            _Pid = -1;
        }
    }
    ~XServer() {
        if (_Pid <= 0) return;
        ::kill(_Pid, SIGTERM);
        WaitFor(_Pid);
    }
    pid_t _Pid = -1;
    std::string _Display;
};

// A running `lumgraph view` with its trace.
class Viewer {
public:
    // renderer: GTK's renderer, as GSK_RENDERER names it.
    Viewer(const TempFiles& files, const std::string& name, std::vector<std::string> options,
           const std::string& renderer = "cairo")
        : _Trace(files.PathOf(name + ".trace")) {
        std::vector<std::string> arguments{LUMGRAPH_BINARY, "view", "--trace", _Trace};
        arguments.insert(arguments.end(), options.begin(), options.end());
        _Pid = Spawn(arguments, Environment(renderer));
    }
    ~Viewer() {
        if (_Pid > 0) Close();
    }

    static std::vector<std::string> Environment(const std::string& renderer = "cairo") {
        std::vector<std::string> environment{
            "DISPLAY=" + XServer::Get().Display(), "GSK_RENDERER=" + renderer, "NO_AT_BRIDGE=1", "GTK_A11Y=none",
            std::string("LSAN_OPTIONS=fast_unwind_on_malloc=0:suppressions=") + GTK_LSAN_SUPPRESSIONS};
        // Mesa's default software GL compiles shaders with LLVM, whose code
        // leaves stacks no unwinder can follow and allocates under the
        // unwinder's own lock, where a slow unwind waits forever. Its simpler
        // driver runs GTK's GL renderer with neither.
        if (renderer != "cairo") environment.push_back("GALLIUM_DRIVER=softpipe");
        return environment;
    }

    std::vector<std::string> Trace() const { return Lines(_Trace); }
    bool Traced(const std::string& prefix) const {
        for (const std::string& line : Trace()) {
            if (line.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
    std::vector<Frame> Frames() const {
        std::vector<Frame> frames;
        for (const std::string& line : Trace()) {
            if (line.rfind("frame ", 0) == 0) frames.push_back(ParseFrame(line));
        }
        return frames;
    }
    // The last frame once the window has not repainted for a second, that
    // is once the scroll towards a new active node has ended; a fixed wait
    // would cut the animation short on a loaded machine.
    Frame Settled() const {
        std::size_t painted = Frames().size();
        for (int quiet = 0, polls = 0; quiet < 4 && polls < 120; ++polls) {
            std::this_thread::sleep_for(250ms);
            const std::size_t now = Frames().size();
            quiet = now == painted ? quiet + 1 : 0;
            painted = now;
        }
        return Frames().back();
    }
    // The node boxes traced when name became active.
    std::vector<std::pair<std::string, Box>> Nodes(const std::string& active) const { return Boxes(active, "node "); }
    // Likewise the summaries' boxes, each named "SIDE OWNER".
    std::vector<std::pair<std::string, Box>> Summaries(const std::string& active) const {
        return Boxes(active, "summary ");
    }
    // The last line that starts with prefix, without it; empty if none.
    std::string Last(const std::string& prefix) const {
        std::string last;
        for (const std::string& line : Trace()) {
            if (line.rfind(prefix, 0) == 0) last = line.substr(prefix.size());
        }
        return last;
    }
    // Where the canvas window lies in the toplevel window: x1, y1 its
    // origin, x2, y2 its width and height.
    Box Area() const {
        Box area{};
        for (const std::string& line : Trace()) {
            if (line.rfind("area ", 0) != 0) continue;
            std::istringstream(line.substr(5)) >> area.x1 >> area.y1 >> area.x2 >> area.y2;
        }
        return area;
    }
    // Whether the process is still running, without waiting for it.
    bool Running() const { return _Pid > 0 && ::waitpid(_Pid, nullptr, WNOHANG) == 0; }
    // Moves the pointer to the canvas point, as the window now shows it.
    void PointAt(double canvasX, double canvasY) const {
        const Box area = Area();
        const Frame now = Frames().back();
        Xdotool({"mousemove", "--window", WindowId(), std::to_string(int(area.x1 + canvasX - now.scrollX)),
                 std::to_string(int(area.y1 + canvasY - now.scrollY))});
    }
    static void Xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        ASSERT_EQ(0, WaitFor(Spawn(arguments, Environment())));
    }
    // Ends the viewer as a desktop session would; gives its exit status.
    int Close() {
        ::kill(_Pid, SIGTERM);
        const int status = WaitFor(_Pid);
        _Pid = -1;
        return status;
    }

private:
    std::vector<std::pair<std::string, Box>> Boxes(const std::string& active, const std::string& prefix) const {
        std::vector<std::pair<std::string, Box>> boxes;
        bool inside = false;
        for (const std::string& line : Trace()) {
            if (line.rfind("active ", 0) == 0) inside = line.substr(7) == active;
            if (!inside || line.rfind(prefix, 0) != 0) continue;
            const auto tab = line.find('\t');
            Box box{};
            std::istringstream(line.substr(tab + 1)) >> box.x1 >> box.y1 >> box.x2 >> box.y2;
            boxes.emplace_back(line.substr(prefix.size(), tab - prefix.size()), box);
        }
        return boxes;
    }

    std::string WindowId() const {
        const std::string command = "DISPLAY=" + XServer::Get().Display() + " xdotool search --sync --onlyvisible --pid " +
                                    std::to_string(_Pid) + " | head -1";
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[64] = {};
        const bool read = pipe && std::fgets(buffer, sizeof buffer, pipe);
        if (pipe) ::pclose(pipe);
        std::string id = read ? buffer : "";
        while (!id.empty() && (id.back() == '\n')) id.pop_back();
        return id;
    }

    std::string _Trace;
    pid_t _Pid = -1;
};

class ViewWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XServer::Get().Running()) GTEST_SKIP() << "Xvfb could not start";
    }

    // A window on the sample, small enough that the canvas scrolls, high
    // enough that a layer of the layout and the next fit in it together.
    static std::vector<std::string> WindowOptions() {
        return {"--active", "Reactor 1", "--depth", "2", "--size", "420x400"};
    }
    static std::vector<std::string> SampleOptions(const TempFiles& files, const std::string& name) {
        std::vector<std::string> options = WindowOptions();
        options.insert(options.end(), {"--record", files.PathOf(name + ".journal")});
        return options;
    }

    // Waits for the window's first settled frames, then clicks the middle
    // of the first shown node (other than the active one) that lies inside
    // the window; gives its name.
    static std::string ClickANeighbour(Viewer& viewer) {
        EXPECT_TRUE(Eventually([&] { return viewer.Traced("area ") && !viewer.Nodes("Reactor 1").empty(); }));
        const Frame now = viewer.Settled();
        const Box area = viewer.Area();
        for (const auto& [name, box] : viewer.Nodes("Reactor 1")) {
            const bool inside = box.x1 >= now.scrollX && box.y1 >= now.scrollY &&
                                box.x2 <= now.scrollX + area.x2 && box.y2 <= now.scrollY + area.y2;
            if (name == "Reactor 1" || !inside) continue;
            viewer.PointAt((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
            Viewer::Xdotool({"click", "1"});
            return name;
        }
        ADD_FAILURE() << "no neighbour of Reactor 1 in the window";
        return "";
    }
};

std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ViewWindow, AClickMakesTheNodeActiveAndTheViewScrollsTowardsIt) {
    TempFiles files;
    Viewer viewer(files, "click", SampleOptions(files, "click"));
    const std::string clicked = ClickANeighbour(viewer);
    ASSERT_FALSE(clicked.empty());
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("active " + clicked); })) << clicked;
    viewer.Settled();
    std::vector<Frame> after;
    bool seen = false;
    for (const Frame& frame : viewer.Frames()) {
        seen = seen || frame.active == clicked;
        if (seen) after.push_back(frame);
    }
    std::set<std::pair<double, double>> positions;
    for (const Frame& frame : after) positions.emplace(frame.scrollX, frame.scrollY);
    // The animation passes through positions between the start and the end.
    EXPECT_GE(positions.size(), 3u);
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

TEST_F(ViewWindow, TheWindowsSnapshotIsNotBlank) {
    TempFiles files;
    const std::string png = files.PathOf("window.png");
    std::vector<std::string> options = SampleOptions(files, "shot");
    options.insert(options.end(), {"--snapshot", png});
    Viewer viewer(files, "shot", options);
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("area "); }));
    viewer.Settled();
    ASSERT_EQ(0, viewer.Close());
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(image));
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < cairo_image_surface_get_height(image); y += 2) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < cairo_image_surface_get_width(image); x += 2) colours.insert(row[x]);
    }
    cairo_surface_destroy(image);
    // Node boxes, their text and the links take many colours; a blank window one or two.
    EXPECT_GT(colours.size(), 20u);
}

TEST_F(ViewWindow, TheWheelScrollsTheCanvasDownAndUp) {
    TempFiles files;
    Viewer viewer(files, "wheel", SampleOptions(files, "wheel"));
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("area ") && !viewer.Nodes("Reactor 1").empty(); }));
    const Frame start = viewer.Settled();
    const Box area = viewer.Area();
    viewer.PointAt(start.scrollX + area.x2 / 2, start.scrollY + area.y2 / 2);
    Viewer::Xdotool({"click", "5"});
    ASSERT_TRUE(Eventually([&] { return viewer.Frames().back().scrollY > start.scrollY; }));
    const Frame down = viewer.Settled();
    EXPECT_EQ(start.scrollX, down.scrollX);
    Viewer::Xdotool({"click", "--repeat", "2", "--delay", "100", "4"});
    ASSERT_TRUE(Eventually([&] { return viewer.Frames().back().scrollY < down.scrollY; }));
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
        {"S47", {"Return"}, "1", "s47"},  // case ignored; a leaf still hidden
        {"s4", {"Return"}, "10", "s40"},  // Enter in the entry takes the first row left
        {"s0", {"Down", "Down", "Return"}, "10", "s01"},  // from the entry into the list
        {"s3", {"Escape"}, "10", "hub"},  // closes, picks nothing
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
        EXPECT_TRUE(Eventually([&] { return viewer.Settled().active == c.active; }, 10s))
            << viewer.Frames().back().active;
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
    ASSERT_TRUE(Eventually([&] { return viewer.Frames().back().scrollX > start.scrollX || !viewer.Running(); }));
    const Frame wheeled = viewer.Settled();
    ASSERT_TRUE(viewer.Running()) << "the window ended as it scrolled";
    EXPECT_GT(wheeled.scrollX, start.scrollX);
    EXPECT_EQ(start.scrollY, wheeled.scrollY);

    // A click on the horizontal bar's trough, far right of its thumb.
    viewer.PointAt(wheeled.scrollX + area.x2 - 10, wheeled.scrollY + area.y2 + 4);
    Viewer::Xdotool({"click", "1"});
    ASSERT_TRUE(Eventually([&] { return viewer.Frames().back().scrollX > wheeled.scrollX || !viewer.Running(); }));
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
