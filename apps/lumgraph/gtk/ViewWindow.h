#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GLibClock.h"
#include "GtkViewHost.h"
#include "NeighbourPicker.h"
#include "QORApplication.h"
#include "QORJournal.h"
#include "module/AppController.h"
#include "module/AppModel.h"
#include "module/AppView.h"

namespace lumgraph {

// The viewer's window on one graph: a tool bar (back, forward, a search
// entry with completion, the animation switch, export) over the example
// module's view in a GtkViewHost, and a status line. The application runs
// on GLib's main loop through a GLibClock.
//
// The trace, when asked for, is a text file with one line per event, for
// tests and timing: "area X Y WIDTH HEIGHT" (where the canvas window
// starts in the toplevel surface, and its size), "renderer TYPE" (GTK's
// renderer of the window, such as GskGLRenderer), "frame MS SCROLLX SCROLLY ACTIVE" per paint,
// "active NAME" and then "node NAME X1 Y1 X2 Y2" per shown node and
// "summary SIDE NAME X1 Y1 X2 Y2" per summary of NAME's side (canvas
// coordinates, a tab before X1) whenever another node became active, "tooltip TEXT",
// "replayed NAME ID", "replay-done COUNT", and the neighbour picker's lines
// (NeighbourPicker.h).
//
// A click on a summary node also opens the neighbour picker on every
// neighbour of that side of its object.
class ViewWindow {
public:
    struct Options {
        int depth = 1;
        int limit = AppModel::kDefaultLimit;
        bool forceDirected = false;
        bool animate = true;
        int width = 900;
        int height = 640;
        std::string record;    // saves the journal there as the user works
        std::string trace;     // see above
        std::string snapshot;  // a PNG of the window when it closes
        std::optional<QORJournal> replay;
    };

    ViewWindow(std::shared_ptr<const SourceGraph> graph, std::size_t start, const Options& options);
    ~ViewWindow();
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    // Shows the window and runs the loop until it is closed or the process
    // is asked to end (SIGTERM, SIGINT). Gives the exit status.
    int Run();

private:
    void BuildWidgets();
    // Makes the object active as a click on its node would, or, when it is
    // not shown, as the application does, then brings it into sight.
    void Activate(std::size_t index);
    // Opens the picker on the neighbours of owner's side, at the canvas point.
    void OpenPicker(std::size_t owner, int side, double x, double y);
    void Navigate(int step);
    void Search();
    void Export();
    void OnIdle();
    // Shows the start node with its surroundings, at once, once the window
    // has its size: the view had none when the node was made active.
    void PlaceStart();
    void OnPaint();
    void UpdateTheme();
    void ReplayNext();
    void SaveJournal();
    void SaveSnapshot();
    void Status(const std::string& text);
    void Trace(const std::string& line);
    std::optional<std::size_t> ActiveIndex();
    std::string ActiveName();
    void Quit();

    Options _Options;
    GLibClock _Clock;
    QORApplication _Application;
    AppModel_var _Model;
    AppView* _View;
    QORVar<AppController> _Controller;
    std::unique_ptr<GtkViewHost> _Host;
    std::unique_ptr<NeighbourPicker> _Picker;
    GtkWidget* _Window = nullptr;
    GtkWidget* _Back = nullptr;
    GtkWidget* _Forward = nullptr;
    GtkWidget* _Search = nullptr;
    GtkWidget* _Animate = nullptr;
    GtkWidget* _StatusLine = nullptr;
    GMainLoop* _Loop = nullptr;
    std::ofstream _Trace;
    bool _TracedArea = false;
    // Whether the start node has been brought into the window's first size.
    bool _Placed = false;
    std::optional<std::size_t> _TracedActive;
    // The active objects visited, and where in that list the user stands.
    std::vector<std::size_t> _History;
    std::size_t _Place = 0;
    int _SavedEntries = 0;
    std::size_t _ReplayNext = 0;
    std::int64_t _ReplayStart = -1;
    guint _ReplaySource = 0;
    int _Status = 0;
};

}  // namespace lumgraph
