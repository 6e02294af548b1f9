#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <array>
#include <fstream>
#include <functional>
#include <unordered_map>
#include <optional>
#include <string>

#include "module/AppModel.h"
#include "module/AppView.h"

namespace lumgraph {

// The window's trace, when asked for: a text file with one line per event,
// for tests and timing. "area X Y WIDTH HEIGHT" (where the canvas window
// starts in the toplevel surface, and its size), "renderer TYPE" (GTK's
// renderer of the window, such as GskGLRenderer), "frame MS SCROLLX SCROLLY
// ACTIVE" per paint, "active NAME" and then "node NAME X1 Y1 X2 Y2" per shown
// node and "summary SIDE NAME X1 Y1 X2 Y2" per summary of NAME's side (canvas
// coordinates, a tab before X1) whenever another node became active;
// "filtered HIDDEN" (how many of the graph's objects the filters hide) and
// then the same node and summary lines whenever the filters changed with the
// same node active; either group ends with "shown COUNT" (how many node and
// summary lines it holds), so that a reader of the growing file knows when
// it has the whole neighbourhood; "focus NAME" whenever the keyboard focus
// went to another node ("-" when none, a summary as "summary SIDE NAME"),
// "highlight NAME" whenever the paint drew another node highlighted ("-"
// when none), and "box NAME X1 Y1 X2 Y2" (a tab before X1) per node whose
// box the paint found moved or new since the last; "zoom MS FACTOR" whenever
// the zoom changes, and "pan MS begin" and "pan MS end" around a pan by drag
// or a glide; other parts of the window add lines of their own through Line.
// The area's size is in pixels, the rest in canvas units.
//
// For timing: "paint MS" after each "frame" line, how long the view took to
// draw into the canvas (milliseconds, fractions too); "render MS" per frame
// of the window's frame clock, from its before-paint to its after-paint
// phase (the canvas's drawing and GTK's rendering of the whole window; a
// watched frame's lines after "paint", such as those of its nodes and boxes,
// follow its "render" line, so that writing them does not count in it);
// "input NOW KIND X Y" for each click ("click", window point) and wheel step
// ("wheel", deltas) as it arrives, NOW on the clock of the "frame" lines.
class ViewTrace {
public:
    // No file, and so no trace, for an empty path.
    explicit ViewTrace(const std::string& path);
    ~ViewTrace();
    ViewTrace(const ViewTrace&) = delete;
    ViewTrace& operator=(const ViewTrace&) = delete;

    bool IsOpen() const { return _File.is_open(); }
    void Line(const std::string& line);
    // A text on one line: line breaks become "\n".
    static std::string OneLine(std::string text);
    void Zoom(std::int64_t now, double zoom);
    void Pan(std::int64_t now, bool started);

    // The lines of one paint; gives true when it traced the canvas's place,
    // which takes one more step of the loop to settle the first layout.
    bool Paint(GtkWidget* window, GtkWidget* canvas, AppModel& model, AppView& view, std::int64_t now, double paintMs);
    void Input(const char* kind, double x, double y, std::int64_t now);
    // Forgets the traced active node, so that the next paint traces the
    // shown nodes again (another graph, depth or layout).
    void Restart() { _TracedActive.reset(); }

private:
    bool TraceArea(GtkWidget* window, GtkWidget* canvas, AppView& view);
    void TraceNodes(AppModel& model);
    void TraceFocus(AppModel& model, AppView& view);
    void TraceBoxes(AppModel& model);
    void TraceHighlight(AppModel& model, AppView& view);
    // Starts the "render" lines on the window's frame clock.
    void WatchFrames(GtkWidget* window);
    static void OnBeforePaint(GdkFrameClock* clock, gpointer self);
    static void OnAfterPaint(GdkFrameClock* clock, gpointer self);

    std::ofstream _File;
    bool _TracedArea = false;
    std::optional<std::size_t> _TracedActive;
    std::uint64_t _TracedFilter = 0;
    std::string _TracedFocus = "-";
    std::string _TracedHighlight = "-";
    std::unordered_map<std::size_t, std::array<double, 4>> _TracedBoxes;  // by object: its box as traced
    GdkFrameClock* _FrameClock = nullptr;                                 // one reference, while watched
    std::int64_t _FrameStartUs = 0;
    // The last paint's lines that wait for its frame's end.
    std::function<void()> _AfterFrame;
};

// The active object's first line, "-" when none is.
std::string ActiveName(AppModel& model);

}  // namespace lumgraph
