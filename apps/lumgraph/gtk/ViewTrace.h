#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <fstream>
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
// coordinates, a tab before X1) whenever another node became active; other
// parts of the window add lines of their own through Line.
class ViewTrace {
public:
    // No file, and so no trace, for an empty path.
    explicit ViewTrace(const std::string& path);

    bool IsOpen() const { return _File.is_open(); }
    void Line(const std::string& line);
    // A text on one line: line breaks become "\n".
    static std::string OneLine(std::string text);

    // The lines of one paint; gives true when it traced the canvas's place,
    // which takes one more step of the loop to settle the first layout.
    bool Paint(GtkWidget* window, GtkWidget* canvas, AppModel& model, AppView& view, std::int64_t now);
    // Forgets the traced active node, so that the next paint traces the
    // shown nodes again (another graph, depth or layout).
    void Restart() { _TracedActive.reset(); }

private:
    bool TraceArea(GtkWidget* window, GtkWidget* canvas, AppView& view);
    void TraceNodes(AppModel& model, const std::string& active);

    std::ofstream _File;
    bool _TracedArea = false;
    std::optional<std::size_t> _TracedActive;
};

// The active object's first line, "-" when none is.
std::string ActiveName(AppModel& model);

}  // namespace lumgraph
