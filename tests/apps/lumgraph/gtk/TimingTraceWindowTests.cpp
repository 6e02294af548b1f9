// The trace's timing lines, which bench/view/measure_window.sh reads: each
// frame's paint, each window frame's render, each click and wheel step as
// it arrives, on the clock of the frame lines.

#include "ViewerFixture.h"

namespace {

using namespace windowtest;

// The first field after the prefix of each line that starts with it.
std::vector<double> Values(const Viewer& viewer, const std::string& prefix) {
    std::vector<double> values;
    for (const std::string& line : viewer.Trace()) {
        if (line.rfind(prefix, 0) == 0) values.push_back(std::stod(line.substr(prefix.size())));
    }
    return values;
}

TEST_F(ViewWindow, EachFrameItsPaintAndEachClickAndWheelStepAreTracedWithTheirTimes) {
    TempFiles files;
    Viewer viewer(files, "timing", SampleOptions(files, "timing"));
    const std::string clicked = ClickANeighbour(viewer);
    ASSERT_FALSE(clicked.empty());
    ASSERT_TRUE(Eventually([&] { return viewer.Traced("active " + clicked); })) << clicked;
    viewer.Settled();
    Viewer::Xdotool({"click", "5"});
    ASSERT_TRUE(Eventually([&] {
        for (const std::string& line : viewer.Trace()) {
            if (line.rfind("input ", 0) == 0 && line.find(" wheel ") != std::string::npos) return true;
        }
        return false;
    }));

    // A paint line follows every frame line, with a time a paint can take.
    const std::vector<std::string> trace = viewer.Trace();
    std::size_t frames = 0;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].rfind("frame ", 0) != 0) continue;
        ++frames;
        ASSERT_LT(i + 1, trace.size());
        ASSERT_EQ(0u, trace[i + 1].rfind("paint ", 0)) << trace[i + 1];
        const double ms = std::stod(trace[i + 1].substr(6));
        EXPECT_GT(ms, 0.0);
        EXPECT_LT(ms, 10000.0);
    }
    EXPECT_GE(frames, 3u);
    EXPECT_FALSE(Values(viewer, "render ").empty());

    // The click comes before the frame that shows the clicked node active,
    // on the same clock.
    std::optional<double> click;
    std::optional<double> shown;
    for (const std::string& line : trace) {
        std::istringstream fields(line);
        std::string kind;
        double at = 0.0;
        std::string what;
        fields >> kind >> at >> what;
        if (kind == "input" && what == "click" && !click) click = at;
        if (kind == "frame" && click && !shown && line.size() > clicked.size() &&
            line.compare(line.size() - clicked.size(), clicked.size(), clicked) == 0) {
            shown = at;
        }
    }
    ASSERT_TRUE(click && shown);
    EXPECT_LE(*click, *shown);
    ASSERT_EQ(0, viewer.Close());
}

}  // namespace
