#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ContextMenu.h"
#include "GLibClock.h"
#include "GtkViewHost.h"
#include "JournalReplay.h"
#include "Minimap.h"
#include "LayoutControls.h"
#include "NeighbourPicker.h"
#include "QORApplication.h"
#include "QORJournal.h"
#include "SearchBar.h"
#include "SessionFiles.h"
#include "SidePanel.h"
#include "ViewHistory.h"
#include "ViewTrace.h"
#include "module/AppController.h"
#include "module/AppModel.h"
#include "module/AppView.h"

namespace lumgraph {

// The viewer's window on a graph: a tool bar (back, forward, a search entry
// with completion, depth, layout, the animation switch, open, export, help)
// over the example module's view in a GtkViewHost, and a status line. The
// application runs on GLib's main loop through a GLibClock. The title names
// the graph and the active node. Another graph file opened replaces the
// graph, its history and any replay; one that does not load leaves all as
// it was and says why in the status line.
//
// The trace (ViewTrace.h) also holds "tooltip TEXT", "status TEXT" for
// each message of the status line (empty when cleared), "title TEXT" at each
// new title, "depth N", "layout layered|force" and "animate on|off" at each change, "graph
// NAME" when another graph is shown, "help" when the help opens,
// "clipboard TEXT" (the text as the clipboard gives it back after a copy),
// the replay's lines (JournalReplay.h), the search's (SearchBar.h), the
// context menu's (ContextMenu.h) and the neighbour picker's
// (NeighbourPicker.h).
//
// A click on a summary node also opens the neighbour picker on every
// neighbour of that side of its object.
//
// F9 shows the side panel beside the canvas (SidePanel.h), M the overview
// over its corner (Minimap.h).
class ViewWindow {
public:
    struct Options {
        int depth = 1;
        int limit = AppModel::kDefaultLimit;
        bool forceDirected = false;
        QORMdgDirection direction = QORMdgDirection::TopToBottom;  // the layered layout's
        bool animate = true;
        int width = 900;
        int height = 640;
        std::string record;    // saves the journal there as the user works
        std::string trace;     // see above
        std::string snapshot;  // a PNG of the window when it closes
        std::optional<QORJournal> replay;
        std::string graphName = "sample";  // what the title calls the graph
        std::string graphPath;             // its file, if it came from one
    };

    ViewWindow(std::shared_ptr<GraphStore> graph, std::size_t start, const Options& options);
    ~ViewWindow();
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    // Shows the window and runs the loop until it is closed or the process
    // is asked to end (SIGTERM, SIGINT). Gives the exit status.
    int Run();

private:
    void BuildWidgets();
    void AddShortcuts();
    // The canvas with the overview over it, and the side panel beside.
    GtkWidget* CanvasAndPanel();
    // The side panel and the overview of the model in force.
    void AttachPanels();
    void DetachPanels();
    // Shows what the panel's filters leave.
    void Refilter();
    // Makes the object active as a click on its node would, or, when it is
    // not shown, as the application does, then brings it into sight.
    void Activate(std::size_t index);
    // Opens the picker on the neighbours of owner's side, at the canvas point.
    void OpenPicker(std::size_t owner, int side, double x, double y);
    void Navigate(int step);
    void Export();
    // Asks for a graph file and shows it (ShowGraph), or says why not.
    void Open();
    void OpenFile(const std::string& path);
    void ShowGraph(std::shared_ptr<GraphStore> graph, std::size_t start, const std::string& name);
    // Runs action; a store that does not answer is said in the status line
    // instead (false).
    bool Guarded(const std::function<void()>& action);
    void ShowPicker(std::size_t owner, int side, double x, double y);
    // Reads what is shown again from the store (F5).
    void Reload();
    // How many neighbours the picker lists at most.
    static constexpr std::size_t kPickerLimit = 5000;
    void SetDepth(int depth);
    void SetLayout(bool forceDirected);
    void SetDirection(QORMdgDirection direction);
    void ShowHelp();
    // The object of the node at a point of the canvas window.
    std::optional<std::size_t> ObjectAt(double x, double y);
    void Expand(std::size_t object, int side);
    void Copy(const std::string& text);
    void UpdateTitle();
    void OnIdle();
    // Shows the start node with its surroundings, at once, once the window
    // has its size: the view had none when the node was made active.
    void PlaceStart();
    void OnPaint();
    void UpdateTheme();
    void SaveJournal();
    void Status(const std::string& text);
    // A status that the next move of the active node clears.
    void Error(const std::string& text);
    std::optional<std::size_t> ActiveIndex();
    void Quit();

    Options _Options;
    GLibClock _Clock;
    QORApplication _Application;
    AppModel_var _Model;
    AppView* _View;
    QORVar<AppController> _Controller;
    std::unique_ptr<GtkViewHost> _Host;
    std::unique_ptr<NeighbourPicker> _Picker;
    std::unique_ptr<SidePanel> _Panel;
    std::unique_ptr<Minimap> _Minimap;
    ViewTrace _Trace;
    ViewHistory _History;
    SearchBar _Search;
    std::unique_ptr<LayoutControls> _Layout;
    std::unique_ptr<ContextMenu> _Menu;
    std::string _GraphName;
    std::string _GraphPath;
    std::string _Title;
    JournalFile _Journal;
    std::unique_ptr<JournalReplay> _Replay;
    GtkWidget* _Window = nullptr;
    GtkWidget* _Overlay = nullptr;  // the canvas, and the overview over its corner
    GtkWidget* _Paned = nullptr;    // the canvas and the side panel
    GtkWidget* _Back = nullptr;
    GtkWidget* _Forward = nullptr;
    GtkWidget* _Animate = nullptr;
    GtkWidget* _StatusLine = nullptr;
    GtkWidget* _Help = nullptr;  // while it is open
    // Cancels the clipboard reads of the trace when the window goes.
    GCancellable* _Copies;
    GMainLoop* _Loop = nullptr;
    // Whether the start node has been brought into the window's first size.
    bool _Placed = false;
    std::string _ShownProblem;  // the store's problem the status line shows, if any
    // The active object at the last idle step, and whether the status line
    // holds an error that a move clears.
    std::optional<std::size_t> _LastActive;
    bool _ShowsError = false;
    int _Status = 0;
};

}  // namespace lumgraph
