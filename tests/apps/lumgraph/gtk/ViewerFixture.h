// The harness of the window tests: `lumgraph view` in a real window, on an
// X server of the suite's own (Xvfb), driven with synthetic input (xdotool)
// and observed through its trace, journal and snapshot.
#pragma once

#include <gtest/gtest.h>

#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TempFiles.h"
#include "WindowEvents.h"

namespace windowtest {

using namespace std::chrono_literals;

inline pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

inline int WaitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The file's whole lines: one the writer has not ended yet is not there.
inline std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line) && !in.eof();) lines.push_back(line);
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

inline Frame ParseFrame(const std::string& line) {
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
        // The server takes a free display itself and writes its number to
        // the pipe: suites that run side by side cannot pick the same one.
        int pipe[2];
        if (::pipe(pipe) != 0) return;
        ::fcntl(pipe[0], F_SETFD, FD_CLOEXEC);
        _Pid = Spawn({"Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                     {});
        ::close(pipe[1]);
        std::string number;
        pollfd ready{pipe[0], POLLIN, 0};
        char digit = 0;
        while (::poll(&ready, 1, 10000) > 0 && ::read(pipe[0], &digit, 1) == 1 && digit != '\n') number += digit;
        ::close(pipe[0]);
        if (!number.empty()) {
            _Display = ":" + number;
            return;
        }
        // It wrote nothing: it did not start, or did not in time.
        if (_Pid > 0) {
            ::kill(_Pid, SIGTERM);
            WaitFor(_Pid);
        }
        _Pid = -1;
    }
    ~XServer() {
        if (_Pid <= 0) return;
        ::kill(_Pid, SIGTERM);
        WaitFor(_Pid);
    }
    pid_t _Pid = -1;
    std::string _Display;
};

// The events of the suite's X server and of the files and processes the
// tests watch.
inline WindowEvents& Events() {
    static WindowEvents events(XServer::Get().Display());
    return events;
}

// Whether condition holds within the limit; it is asked again at each event.
inline bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 30s) {
    const auto end = WindowEvents::Clock::now() + limit;
    while (!condition()) {
        if (!Events().WaitUntil(end)) return condition();
    }
    return true;
}

// A running `lumgraph view` with its trace.
class Viewer {
public:
    // renderer: GTK's renderer, as GSK_RENDERER names it.
    Viewer(const TempFiles& files, const std::string& name, std::vector<std::string> options,
           const std::string& renderer = "cairo")
        : _Trace(files.PathOf(name + ".trace")) {
        std::vector<std::string> arguments{LUMGRAPH_BINARY, "view", "--trace", _Trace};
        arguments.insert(arguments.end(), options.begin(), options.end());
        Events().WatchDirectory(std::filesystem::path(_Trace).parent_path());
        _Pid = Spawn(arguments, Environment(renderer));
        Events().WatchProcess(_Pid);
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
    // The last frame; before the first, one whose scroll is not a number,
    // so that no comparison with it holds.
    Frame LastFrame() const {
        const std::vector<Frame> frames = Frames();
        if (!frames.empty()) return frames.back();
        return {std::nan(""), std::nan(""), ""};
    }
    std::vector<Frame> Frames() const {
        std::vector<Frame> frames;
        for (const std::string& line : Trace()) {
            if (line.rfind("frame ", 0) == 0) frames.push_back(ParseFrame(line));
        }
        return frames;
    }
    // The last frame once the window has not repainted for a second, that
    // is once the scroll towards a new active node has ended (at most 30 s);
    // a fixed wait would cut the animation short on a loaded machine.
    Frame Settled() const {
        const auto end = WindowEvents::Clock::now() + 30s;
        auto quiet = WindowEvents::Clock::now() + 1s;
        std::size_t painted = Frames().size();
        while (Events().WaitUntil(std::min(quiet, end)) || WindowEvents::Clock::now() < std::min(quiet, end)) {
            const std::size_t now = Frames().size();
            if (now != painted) quiet = WindowEvents::Clock::now() + 1s;
            painted = now;
        }
        return LastFrame();
    }
    // The node boxes traced when name became active.
    std::vector<std::pair<std::string, Box>> Nodes(const std::string& active) const { return Boxes(active, "node "); }
    // Likewise the summaries' boxes, each named "SIDE OWNER".
    std::vector<std::pair<std::string, Box>> Summaries(const std::string& active) const {
        return Boxes(active, "summary ");
    }
    // The names of the nodes shown after each change of the filters.
    std::vector<std::set<std::string>> FilterChanges() const {
        std::vector<std::set<std::string>> changes;
        for (const Group& group : Groups()) {
            if (group.start.rfind("filtered ", 0) != 0) continue;
            std::set<std::string>& names = changes.emplace_back();
            for (const std::string& line : group.lines) {
                if (line.rfind("node ", 0) == 0) names.insert(line.substr(5, line.find('\t') - 5));
            }
        }
        return changes;
    }
    // Where the node's box stood at the last paint that moved it.
    std::optional<Box> LastBox(const std::string& name) const {
        std::optional<Box> last;
        const std::string prefix = "box " + name + "\t";
        for (const std::string& line : Trace()) {
            if (line.rfind(prefix, 0) != 0) continue;
            Box box{};
            std::istringstream(line.substr(prefix.size())) >> box.x1 >> box.y1 >> box.x2 >> box.y2;
            last = box;
        }
        return last;
    }
    // Whether the frame's window shows the whole box.
    bool InWindow(const Box& box, const Frame& frame) const {
        const Box area = Area();
        const double zoom = Zoom();
        return box.x1 >= frame.scrollX && box.y1 >= frame.scrollY && box.x2 <= frame.scrollX + area.x2 / zoom &&
               box.y2 <= frame.scrollY + area.y2 / zoom;
    }
    // Presses a key (an X key name) in the window that has the pointer.
    static void Key(const std::string& name) { Xdotool({"key", name}); }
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
    // The zoom as last traced ("zoom MS FACTOR"), 1 before any change.
    double Zoom() const {
        const std::string last = Last("zoom ");
        if (last.empty()) return 1.0;
        std::istringstream in(last);
        long long ms = 0;
        double zoom = 1.0;
        in >> ms >> zoom;
        return zoom;
    }
    // The canvas rectangle the window shows: x1, y1 its top left corner,
    // x2, y2 its bottom right.
    Box Shown() const {
        const Box area = Area();
        const Frame now = LastFrame();
        const double zoom = Zoom();
        return {now.scrollX, now.scrollY, now.scrollX + area.x2 / zoom, now.scrollY + area.y2 / zoom};
    }
    // The pixel of the toplevel window that shows the canvas point, as the
    // window now shows it.
    std::pair<int, int> PixelOf(double canvasX, double canvasY) const {
        const Box area = Area();
        const Frame now = LastFrame();
        const double zoom = Zoom();
        return {int(area.x1 + (canvasX - now.scrollX) * zoom), int(area.y1 + (canvasY - now.scrollY) * zoom)};
    }
    // Moves the pointer to the canvas point, as the window now shows it.
    void PointAt(double canvasX, double canvasY) const {
        const auto [x, y] = PixelOf(canvasX, canvasY);
        MoveTo(x, y);
    }
    // Moves the pointer to the toplevel window's pixel.
    void MoveTo(int x, int y) const {
        Xdotool({"mousemove", "--window", WindowId(), std::to_string(x), std::to_string(y)});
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
    // The node and summary lines traced after an "active" or a "filtered"
    // line, that line and the lines up to the "shown" that ends them.
    struct Group {
        std::string start;
        std::vector<std::string> lines;
    };
    // The groups the trace holds whole.
    std::vector<Group> Groups() const {
        std::vector<Group> groups;
        std::optional<Group> open;
        for (const std::string& line : Trace()) {
            if (line.rfind("active ", 0) == 0 || line.rfind("filtered ", 0) == 0) {
                open = Group{line, {}};
            } else if (open && line.rfind("shown ", 0) == 0) {
                groups.push_back(*open);
                open.reset();
            } else if (open) {
                open->lines.push_back(line);
            }
        }
        return groups;
    }
    std::vector<std::pair<std::string, Box>> Boxes(const std::string& active, const std::string& prefix) const {
        std::vector<std::pair<std::string, Box>> boxes;
        for (const Group& group : Groups()) {
            // The nodes a change of the filters left are not those of the activation.
            if (group.start != "active " + active) continue;
            for (const std::string& line : group.lines) {
                if (line.rfind(prefix, 0) != 0) continue;
                const auto tab = line.find('\t');
                Box box{};
                std::istringstream(line.substr(tab + 1)) >> box.x1 >> box.y1 >> box.x2 >> box.y2;
                boxes.emplace_back(line.substr(prefix.size(), tab - prefix.size()), box);
            }
        }
        return boxes;
    }

    std::string WindowId() const {
        const std::string command = "DISPLAY=" + XServer::Get().Display() +
                                    " xdotool search --sync --onlyvisible --pid " + std::to_string(_Pid) + " | head -1";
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
    // The options with another window size ("WIDTHxHEIGHT"); the tool bar
    // keeps the window at least as wide as it is.
    static std::vector<std::string> Sized(std::vector<std::string> options, const std::string& size) {
        for (std::size_t i = 0; i + 1 < options.size(); ++i) {
            if (options[i] == "--size") options[i + 1] = size;
        }
        return options;
    }
    static std::vector<std::string> SampleOptions(const TempFiles& files, const std::string& name) {
        std::vector<std::string> options = WindowOptions();
        options.insert(options.end(), {"--record", files.PathOf(name + ".journal")});
        return options;
    }

    // Waits for the window's first settled frames, then clicks the middle
    // of the first shown node (other than the active one) whose middle the
    // window shows, where the node stands now; gives its name.
    static std::string ClickANeighbour(Viewer& viewer) {
        EXPECT_TRUE(Eventually([&] { return viewer.Traced("area ") && !viewer.Nodes("Reactor 1").empty(); }));
        viewer.Settled();
        const Box shown = viewer.Shown();
        for (const auto& [name, traced] : viewer.Nodes("Reactor 1")) {
            const Box box = viewer.LastBox(name).value_or(traced);
            const double x = (box.x1 + box.x2) / 2;
            const double y = (box.y1 + box.y2) / 2;
            const bool inside = x > shown.x1 && y > shown.y1 && x < shown.x2 && y < shown.y2;
            if (name == "Reactor 1" || !inside) continue;
            viewer.PointAt(x, y);
            Viewer::Xdotool({"click", "1"});
            return name;
        }
        ADD_FAILURE() << "no neighbour of Reactor 1 in the window";
        return "";
    }
};

inline std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace windowtest
