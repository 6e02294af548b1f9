/*
 * Builds one window from a canvas, a bar, a map and a side panel, and joins them by hooks that
 * lead back here. An action changes the model or the view and then asks for a repaint or an idle
 * step. OnIdle brings up to date what follows from the state: theme, history, errors, title,
 * buttons and journal; OnPaint does so for the trace, the map and the panel. ShowGraph gives each
 * graph a new model and controller, while the view, the host and the bar stay. Run starts the loop
 * and does the last writing when it ends.
 */
#include "ViewWindow.h"

#include <glib-unix.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <unordered_set>

#include "ExportAction.h"
#include "FileChooser.h"
#include "HelpWindow.h"
#include "PictureExport.h"
#include "module/KindIcons.h"
#include "module/NeighbourhoodDot.h"
#include "stores/NamedStores.h"
#include "sources/Sources.h"
#include "tool/Picture.h"

namespace lumgraph {

namespace {

// What the status line adds to a store's problem: the window keeps its picture.
constexpr const char* kStillShowing = "; still showing what was read before";

// Function is deduced from a plain function pointer, which is why the lambdas given to it carry a
// unary plus and capture nothing; the window reaches them as self.
template <typename Function>
void OnClicked(GtkWidget* button, Function* function, gpointer self) {
    g_signal_connect(button, "clicked", G_CALLBACK(function), self);
}

// Runs from the main loop and not inside the signal handler, so ordinary calls are allowed. The
// source stays in place because Run removes it by its id afterwards.
gboolean QuitOnSignal(gpointer self) {
    g_main_loop_quit(static_cast<GMainLoop*>(self));
    return G_SOURCE_CONTINUE;
}

}  // namespace

// The hooks made here keep this and are meant for later, when the members they use stand. The
// order of the body counts: BuildWidgets packs the widgets of _Host and _Layout, the picker and
// the menu hang on the host's widgets, and ShowGraph closes the picker and fills the overlay and
// the paned that BuildWidgets made.
ViewWindow::ViewWindow(std::shared_ptr<GraphStore> graph, std::size_t start, const Options& options)
    : _Options(options),
      _Application(_Clock),
      _View(new AppView(nullptr, "lumgraph")),
      _Trace(options.trace),
      _Search([this](std::size_t index) { Activate(index); }, [this](const std::string& text) { Error(text); },
              [this](const std::string& line) { _Trace.Line(line); }),
      _Journal(options.record),
      _Copies(g_cancellable_new()) {
    RegisterKindIcons();
    _Clock.SetInstant(!options.animate);
    // A neighbourhood smaller than the window stands in its middle.
    _View->SetCentresSmallDrawing(true);
    _View->SetScrollStepX(20.0f);
    _View->SetScrollStepY(20.0f);
    _Host = std::make_unique<GtkViewHost>(*_View);
    _Host->SetPaintHook([this] { OnPaint(); });
    _Host->SetIdleHook([this] { OnIdle(); });
    _Host->SetTooltipHook([this](const std::string& text) { _Trace.Line("tooltip " + ViewTrace::OneLine(text)); });
    _Host->SetInputHook([this](const char* kind, double x, double y) { _Trace.Input(kind, x, y, _Clock.Now()); });
    _Host->SetZoomHook([this](double zoom) { _Trace.Zoom(_Clock.Now(), zoom); });
    _Host->SetPanHook([this](bool started) { _Trace.Pan(_Clock.Now(), started); });
    _Layout = std::make_unique<LayoutControls>(
        options.depth, options.forceDirected, [this](int depth) { SetDepth(depth); },
        [this](bool forceDirected) { SetLayout(forceDirected); });
    BuildWidgets();
    _Picker = std::make_unique<NeighbourPicker>(
        _Host->Widget(), [this](std::size_t index) { Activate(index); },
        [this](const std::string& line) { _Trace.Line(line); });
    _Menu = std::make_unique<ContextMenu>(
        _Host->Area(), ContextMenu::Hooks{
                           [this](double x, double y) { return ObjectAt(x, y); },
                           [this](std::size_t object) { return _Model->Store().Object(object).lines.front(); },
                           [this](std::size_t object) { Activate(object); },
                           [this](std::size_t object, int side) { Expand(object, side); },
                           [this](std::size_t object) {
                               // A false from Hide leaves the picture and the status line alone.
                               if (_Model->Hide(object)) Refilter();
                           },
                           [this](const std::string& text) { Copy(text); },
                           [this] {
                               // When the store fails, Guarded has put the error into the status
                               // line and the menu gets an empty text.
                               std::string dot;
                               Guarded([&] { dot = NeighbourhoodDot(*_Model); });
                               return dot;
                           },
                           [this] { _Host->FitToWindow(); },
                           [this] { Export(); },
                           [this](const std::string& line) { _Trace.Line(line); },
                       });
    ShowGraph(std::move(graph), start, options.graphName);
    // ShowGraph leaves the path alone, so each of its callers sets it; Open starts its file
    // chooser there.
    _GraphPath = options.graphPath;
    if (_Options.replay) {
        _Replay = std::make_unique<JournalReplay>(
            *_Options.replay, _Clock, *_View, *_Controller, [this](const std::string& line) { _Trace.Line(line); },
            [this](const std::string& text) { Status(text); }, [this] { _Host->ScheduleIdle(); });
    }
    // Recording starts last, after the first graph and the replay are set up.
    if (!options.record.empty()) _Application.StartRecording();
}

// Replaces what belongs to one graph and starts it at the object start. Depth, layout and
// direction come from _Options, which the setters keep current, so a graph opened later keeps what
// the user chose for the one before. Indices are positions in one store, so whatever remembers an
// index is emptied here.
void ViewWindow::ShowGraph(std::shared_ptr<GraphStore> graph, std::size_t start, const std::string& name) {
    // A replay plays the clicks of the graph it was recorded on.
    _Replay.reset();
    // An open list holds indices of the old graph, which would name other objects in the new one.
    _Picker->Close();
    // The model gets a copy of the shared pointer, since the search takes the original further
    // down.
    AppModel_var model = AppModel_var::Adopt(new AppModel(graph, _Options.depth, _Options.limit));
    model->SetLayoutAlgorithm(_Options.forceDirected ? QORILumGraphViewModel::ForceDirectedLayout
                                                     : QORILumGraphViewModel::LayeredLayout);
    model->SetLayoutDirection(_Options.direction);
    model->SetDarkTheme(_Host->IsDark());
    QORVar<AppController> controller = QORVar<AppController>::Adopt(new AppController(*_View, *model));
    // The hook holds this, which is why it is taken off again when the controller is replaced and
    // when the window goes.
    controller->SetSummaryHook(
        [this](std::size_t owner, int side, double x, double y) { OpenPicker(owner, side, x, y); });
    _View->SetAppModel(*model);
    _View->SetGraphController(controller);
    // Another holder may keep the old controller alive; without its hook it can no longer open the
    // picker with an index of the old graph.
    if (_Controller) _Controller->SetSummaryHook(nullptr);
    _Controller = controller;
    _Model = model;
    // The panels are built on _Model, so it must be the new one by now.
    AttachPanels();
    _View->SetActiveObject(QORBaseUnknown_var(_Model->ObjectAt(start).get()), 0);
    // Cleared and then given the start, the history has one entry, and both Back and Forward are
    // off.
    _History.Clear();
    _History.Follow(start);
    _Search.SetStore(std::move(graph));
    _GraphName = name;
    // Index 0 of the old graph and index 0 of the new would otherwise pass for the same active
    // node, here and in the trace.
    _LastActive.reset();
    _Trace.Restart();
    // The start node is brought into the window at the next idle step.
    _Placed = false;
    _Host->ScheduleIdle();
}

// Takes the parts down from the outside in: first what could still call back, then the menu, the
// picker and the panels, then the host they hang on, and then the window with its widgets. Each
// object can so let go of widgets that still live.
ViewWindow::~ViewWindow() {
    // A clipboard read still under way then ends without a text, and its callback does not touch
    // this window.
    g_cancellable_cancel(_Copies);
    g_object_unref(_Copies);
    _Replay.reset();
    _Menu.reset();
    _Controller->SetSummaryHook(nullptr);
    _Picker.reset();
    _Minimap.reset();
    _Panel.reset();
    _Host.reset();
    // GTK keeps its own reference to a toplevel, so dropping the pointer would not close it.
    if (_Window) gtk_window_destroy(GTK_WINDOW(_Window));
    _View->SetGraphController(nullptr);
    // The view is given up by request and not deleted; the next call has the application carry
    // such requests out, as no main loop runs by now.
    _View->RequestDelayedDestruction();
    _Application.ProcessDelayedDestructions();
    if (_Loop) g_main_loop_unref(_Loop);
}

// Builds what stays for the window's whole life. The map and the side panel are missing here,
// because they need a model: AttachPanels adds them for each graph.
void ViewWindow::BuildWidgets() {
    _Window = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(_Window), "lumgraph");
    gtk_window_set_default_size(GTK_WINDOW(_Window), _Options.width, _Options.height);

    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_widget_set_margin_start(bar, 6);
    gtk_widget_set_margin_end(bar, 6);
    gtk_widget_set_margin_top(bar, 6);
    gtk_widget_set_margin_bottom(bar, 6);
    // Icons where the desktop has a usual one: the bar fits a narrow window.
    _Back = gtk_button_new_from_icon_name("go-previous-symbolic");
    gtk_widget_set_tooltip_text(_Back, "Back (Alt+Left)");
    _Forward = gtk_button_new_from_icon_name("go-next-symbolic");
    gtk_widget_set_tooltip_text(_Forward, "Forward (Alt+Right)");
    OnClicked(
        _Back, +[](GtkButton*, gpointer self) { static_cast<ViewWindow*>(self)->Navigate(-1); }, this);
    OnClicked(
        _Forward, +[](GtkButton*, gpointer self) { static_cast<ViewWindow*>(self)->Navigate(1); }, this);

    _Animate = gtk_check_button_new_with_label("Animate");
    // Set before the handler is connected, so the first state writes no "animate" line; the
    // constructor has already told the clock.
    gtk_check_button_set_active(GTK_CHECK_BUTTON(_Animate), _Options.animate);
    gtk_widget_set_tooltip_text(_Animate, "Glide to a new active node (A)");
    g_signal_connect(_Animate, "toggled", G_CALLBACK(+[](GtkCheckButton* button, gpointer self) {
                         auto* window = static_cast<ViewWindow*>(self);
                         const bool animate = gtk_check_button_get_active(button);
                         window->_Clock.SetInstant(!animate);
                         window->_Trace.Line(animate ? "animate on" : "animate off");
                     }),
                     this);
    // run is a plain function pointer, so the lambdas below capture nothing and find the window in
    // their second argument.
    const auto button = [this](const char* icon, const char* tip, void (*run)(GtkButton*, gpointer)) {
        GtkWidget* made = gtk_button_new_from_icon_name(icon);
        gtk_widget_set_tooltip_text(made, tip);
        OnClicked(made, run, this);
        return made;
    };
    GtkWidget* zoom = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_add_css_class(zoom, "linked");
    gtk_box_append(GTK_BOX(zoom), button(
                                      "zoom-out-symbolic", "Zoom out (Ctrl+minus)", +[](GtkButton*, gpointer self) {
                                          static_cast<ViewWindow*>(self)->_Host->ZoomOut();
                                      }));
    gtk_box_append(GTK_BOX(zoom),
                   button(
                       "zoom-fit-best-symbolic", "Fit the drawing to the window (F)",
                       +[](GtkButton*, gpointer self) { static_cast<ViewWindow*>(self)->_Host->FitToWindow(); }));
    gtk_box_append(GTK_BOX(zoom), button(
                                      "zoom-in-symbolic", "Zoom in (Ctrl+plus)", +[](GtkButton*, gpointer self) {
                                          static_cast<ViewWindow*>(self)->_Host->ZoomIn();
                                      }));
    GtkWidget* openButton = button(
        "document-open-symbolic", "Open another graph file (Ctrl+O)",
        +[](GtkButton*, gpointer self) { static_cast<ViewWindow*>(self)->Open(); });
    GtkWidget* exportButton = button(
        "document-save-as-symbolic", "Export the canvas (Ctrl+E)",
        +[](GtkButton*, gpointer self) { static_cast<ViewWindow*>(self)->Export(); });
    GtkWidget* helpButton = gtk_button_new_with_label("?");
    gtk_widget_set_tooltip_text(helpButton, "Keys and mouse (F1)");
    OnClicked(
        helpButton, +[](GtkButton*, gpointer self) { static_cast<ViewWindow*>(self)->ShowHelp(); }, this);

    // The order here is the order in the bar, from left to right in a left-to-right language.
    for (GtkWidget* widget :
         {_Back, _Forward, _Search.Widget(), _Layout->Widget(), zoom, _Animate, openButton, exportButton, helpButton}) {
        gtk_box_append(GTK_BOX(bar), widget);
    }

    _StatusLine = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(_StatusLine), 0.0f);
    gtk_widget_set_margin_start(_StatusLine, 6);
    gtk_widget_set_margin_bottom(_StatusLine, 3);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_append(GTK_BOX(column), bar);
    gtk_box_append(GTK_BOX(column), CanvasAndPanel());
    gtk_box_append(GTK_BOX(column), _StatusLine);
    gtk_window_set_child(GTK_WINDOW(_Window), column);
    // The canvas's keys (GtkViewHost) work from the start.
    gtk_window_set_focus(GTK_WINDOW(_Window), _Host->Area());

    AddShortcuts();
    // TRUE keeps GTK from destroying the window on close: the loop ends instead, and Run can still
    // draw the window for the snapshot.
    g_signal_connect(_Window, "close-request", G_CALLBACK(+[](GtkWindow*, gpointer self) -> gboolean {
                         static_cast<ViewWindow*>(self)->Quit();
                         return TRUE;
                     }),
                     this);
    // The handler only asks for an idle step, where UpdateTheme reads the colour. The settings
    // object outlives the window, so Run disconnects this handler once the loop has ended.
    g_signal_connect(gtk_settings_get_default(), "notify::gtk-application-prefer-dark-theme",
                     G_CALLBACK(+[](GObject*, GParamSpec*, gpointer self) {
                         static_cast<ViewWindow*>(self)->_Host->ScheduleIdle();
                     }),
                     this);
}

void ViewWindow::AddShortcuts() {
    GtkEventController* keys = gtk_shortcut_controller_new();
    // With global scope the keys work wherever the focus is in the window, not just on the widget
    // that holds the controller.
    gtk_shortcut_controller_set_scope(GTK_SHORTCUT_CONTROLLER(keys), GTK_SHORTCUT_SCOPE_GLOBAL);
    const auto shortcut = [&](const char* accelerator, GtkShortcutFunc function) {
        // The controller takes over the shortcut, and the shortcut its trigger and action, so
        // nothing is released here. The functions return TRUE to say that the key is used up.
        gtk_shortcut_controller_add_shortcut(GTK_SHORTCUT_CONTROLLER(keys),
                                             gtk_shortcut_new(gtk_shortcut_trigger_parse_string(accelerator),
                                                              gtk_callback_action_new(function, this, nullptr)));
    };
    shortcut(
        "<Alt>Left", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
            static_cast<ViewWindow*>(self)->Navigate(-1);
            return TRUE;
        });
    shortcut(
        "<Alt>Right", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
            static_cast<ViewWindow*>(self)->Navigate(1);
            return TRUE;
        });
    shortcut(
        "<Control>f", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
            static_cast<ViewWindow*>(self)->_Search.Focus();
            return TRUE;
        });
    shortcut(
        "<Control>q", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
            static_cast<ViewWindow*>(self)->Quit();
            return TRUE;
        });
    shortcut(
        "<Control>o", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
            static_cast<ViewWindow*>(self)->Open();
            return TRUE;
        });
    shortcut(
        "<Control>e", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
            static_cast<ViewWindow*>(self)->Export();
            return TRUE;
        });
    shortcut(
        "F5", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
            static_cast<ViewWindow*>(self)->Reload();
            return TRUE;
        });
    for (const char* help : {"F1", "question"}) {
        shortcut(
            help, +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
                static_cast<ViewWindow*>(self)->ShowHelp();
                return TRUE;
            });
    }
    // The canvas's keys; a text entry with the focus takes its keys first.
    shortcut(
        "bracketright", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
            // Goes to the bar's controls, which hold SetDepth as their hook, and not to SetDepth
            // itself.
            static_cast<ViewWindow*>(self)->_Layout->StepDepth(1);
            return TRUE;
        });
    shortcut(
        "bracketleft", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
            static_cast<ViewWindow*>(self)->_Layout->StepDepth(-1);
            return TRUE;
        });
    shortcut(
        "l", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
            static_cast<ViewWindow*>(self)->_Layout->SwitchLayout();
            return TRUE;
        });
    shortcut(
        "d", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
            auto* window = static_cast<ViewWindow*>(self);
            // The enumerators run TB, LR, BT, RL: the next one, round.
            const int next = (static_cast<int>(window->_Options.direction) + 1) % 4;
            // From the last direction, 3, the sum 4 wraps to 0, the first.
            window->SetDirection(static_cast<QORMdgDirection>(next));
            return TRUE;
        });
    shortcut(
        "a", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
            // Changing the check fires its "toggled" handler, which switches the clock and writes
            // the trace line, so the key needs to do neither.
            GtkCheckButton* animate = GTK_CHECK_BUTTON(static_cast<ViewWindow*>(self)->_Animate);
            gtk_check_button_set_active(animate, !gtk_check_button_get_active(animate));
            return TRUE;
        });
    shortcut(
        "F9", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
            static_cast<ViewWindow*>(self)->_Panel->Toggle();
            return TRUE;
        });
    // An entry with the focus takes a typed M for itself first.
    shortcut(
        "m", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
            static_cast<ViewWindow*>(self)->_Minimap->Toggle();
            return TRUE;
        });
    // The window takes over the controller and with it the shortcuts, which carry this as their
    // data.
    gtk_widget_add_controller(_Window, keys);
}

// The overlay lets the map lie on the canvas. The paned's second half stays empty until
// AttachPanels fills it.
GtkWidget* ViewWindow::CanvasAndPanel() {
    _Overlay = gtk_overlay_new();
    gtk_overlay_set_child(GTK_OVERLAY(_Overlay), _Host->Widget());
    _Paned = gtk_paned_new(GTK_ORIENTATION_HORIZONTAL);
    gtk_paned_set_start_child(GTK_PANED(_Paned), _Overlay);
    // A wider window gives the added width to the canvas, and the divider cannot squeeze the panel
    // below its minimum.
    gtk_paned_set_resize_end_child(GTK_PANED(_Paned), FALSE);
    gtk_paned_set_shrink_end_child(GTK_PANED(_Paned), FALSE);
    gtk_widget_set_vexpand(_Paned, TRUE);
    return _Paned;
}

void ViewWindow::AttachPanels() {
    // Both show one model: a graph opened since gets new ones, open where
    // the old ones were.
    const bool panelShown = _Panel && gtk_widget_get_visible(_Panel->Widget());
    const bool mapShown = _Minimap && gtk_widget_get_visible(_Minimap->Widget());
    // Both states are read before this call, which destroys the objects they come from; on the
    // first call there are none, and both are false.
    DetachPanels();
    const auto report = [this](const std::string& line) { _Trace.Line(line); };
    _Minimap = std::make_unique<Minimap>(
        *_Model, *_View, [this] { return _Host->IsDark(); }, [this] { _Host->ScheduleIdle(); }, report);
    _Panel = std::make_unique<SidePanel>(
        *_Model, [this](std::size_t index) { Activate(index); }, [this] { Refilter(); }, report);
    gtk_overlay_add_overlay(GTK_OVERLAY(_Overlay), _Minimap->Widget());
    gtk_paned_set_end_child(GTK_PANED(_Paned), _Panel->Widget());
    // A new panel starts hidden, so one toggle shows it.
    if (panelShown) _Panel->Toggle();
    if (mapShown) _Minimap->Toggle();
}

void ViewWindow::DetachPanels() {
    // Each object lets go of its widgets' signals while they still live.
    if (_Minimap) {
        // The overlay drops its reference when the child is removed. The extra one keeps the
        // widget alive until the object has let go of it, and the last unref then frees it.
        GtkWidget* map = GTK_WIDGET(g_object_ref(_Minimap->Widget()));
        gtk_overlay_remove_overlay(GTK_OVERLAY(_Overlay), map);
        _Minimap.reset();
        g_object_unref(map);
    }
    if (_Panel) {
        GtkWidget* panel = GTK_WIDGET(g_object_ref(_Panel->Widget()));
        // A null child takes the panel out of the paned, which drops its reference in the same
        // way.
        gtk_paned_set_end_child(GTK_PANED(_Paned), nullptr);
        _Panel.reset();
        g_object_unref(panel);
    }
}

// Runs after each change of the filters, whether it came from the side panel or from Hide in the
// menu. It reports the count, then has the model updated and the canvas drawn anew.
void ViewWindow::Refilter() {
    Guarded([&] {
        // Counting may ask the store and fail. It is guarded by itself, so that the update and the
        // repaint below still follow a failure. The text reads "Every node shown" for 0, "1 node
        // hidden by the filters" for 1 and "5 nodes hidden by the filters" for 5.
        const std::size_t hidden = _Model->HiddenCount();
        Status(hidden == 0
                   ? std::string("Every node shown")
                   : std::to_string(hidden) + (hidden == 1 ? " node hidden" : " nodes hidden") + " by the filters");
    });
    _Model->Update();
    static_cast<QORViewBase*>(_View)->Invalidate();
    _Host->ScheduleIdle();
}

// Shows the window, blocks until Quit or a signal ends the loop, and then writes the journal and
// the snapshot. Gives 0, or 1 when any write of the journal or the snapshot failed.
int ViewWindow::Run() {
    _Loop = g_main_loop_new(nullptr, FALSE);
    // SIGTERM and SIGINT end the loop as closing the window does, so that the writing after it
    // still takes place.
    const guint term = g_unix_signal_add(SIGTERM, &QuitOnSignal, _Loop);
    const guint interrupt = g_unix_signal_add(SIGINT, &QuitOnSignal, _Loop);
    gtk_window_present(GTK_WINDOW(_Window));
    // The canvas's keys work from the start.
    gtk_widget_grab_focus(_Host->Area());
    // Read once before the loop starts, so that the first paint need not wait for an idle step to
    // have the right theme.
    UpdateTheme();
    g_main_loop_run(_Loop);
    // Both sources hold _Loop as their data and must not outlast it.
    g_source_remove(term);
    g_source_remove(interrupt);
    // Settings are shared by the process, and a change of theme would otherwise reach this window
    // after its end.
    g_signal_handlers_disconnect_by_data(gtk_settings_get_default(), this);
    // Steps recorded since the last idle step are written too.
    SaveJournal();
    // The window still exists here, because the close handler only ended the loop.
    if (!_Options.snapshot.empty() && !SaveWindowSnapshot(_Window, _Options.snapshot)) _Status = 1;
    return _Status;
}

void ViewWindow::Quit() {
    // Before Run there is no loop, and the call does nothing.
    if (_Loop) g_main_loop_quit(_Loop);
}

std::optional<std::size_t> ViewWindow::ActiveIndex() { return _Model->IndexOf(_Model->GetActiveObject()); }

// The common way to a node for the search, the picker, the menu, the side panel and the history.
// The idle step that follows notes it in the history and brings title and buttons up to date.
void ViewWindow::Activate(std::size_t index) {
    _View->GoTo(index);
    _Host->ScheduleIdle();
}

// Runs an action that reads from the store and turns a StoreError into a status text, giving
// false. Other exceptions pass through to the caller.
bool ViewWindow::Guarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const StoreError& error) {
        Error(std::string(error.what()) + kStillShowing);
        return false;
    }
}

void ViewWindow::OpenPicker(std::size_t owner, int side, double x, double y) {
    Guarded([&] { ShowPicker(owner, side, x, y); });
}

// Lists the neighbours on one side of a node at the clicked place. x and y are in canvas units and
// become window pixels for the popover by taking off the scroll and multiplying by the zoom: x 300
// with a scroll of 100 at zoom 1.5 gives 300.
void ViewWindow::ShowPicker(std::size_t owner, int side, double x, double y) {
    // The model's nodes are those it shows after the click's expansion.
    std::unordered_set<std::size_t> onCanvas;
    QORListValQORBaseUnknown_var nodes;
    _Model->GetNodes(nodes);
    for (const auto& entry : nodes) {
        // Entries without an index, such as summaries, stand for no single object and are left
        // out.
        if (const auto index = _Model->IndexOf(entry)) onCanvas.insert(*index);
    }
    // A hub of a large store lists its first neighbours only.
    const std::size_t all = _Model->NeighbourCount(owner, side);
    const std::vector<std::size_t> neighbours = _Model->OrderedNeighbours(owner, side, kPickerLimit);
    std::vector<bool> shown;
    shown.reserve(neighbours.size());
    // shown runs parallel to neighbours: entry i tells whether neighbour i is on the canvas.
    for (const std::size_t neighbour : neighbours) shown.push_back(onCanvas.count(neighbour) > 0);
    // The title gives the full count even when the list is cut: with 5000 outgoing neighbours and
    // 100 listed it ends in ", the first 100 listed". Side 0 reads as incoming, other values as
    // outgoing.
    const std::string title =
        std::to_string(all) + (side == 0 ? " incoming" : " outgoing") + " neighbours of " +
        _Model->Store().Object(owner).lines.front() +
        (all > neighbours.size() ? ", the first " + std::to_string(neighbours.size()) + " listed" : "");
    // The popover stays where the user clicked, in the canvas window, while
    // the canvas moves to the new layout under it.
    _Picker->Open(_Model->Store(), neighbours, shown, title, (x - _View->GetScrollX()) * _View->GetZoom(),
                  (y - _View->GetScrollY()) * _View->GetZoom());
}

void ViewWindow::Reload() {
    _Model->Reload();
    // When the store has a problem nothing is said here; OnIdle compares StoreProblem with the one
    // it last showed and reports a change.
    if (_Model->StoreProblem().empty()) Status("Read again from " + _GraphName);
    static_cast<QORViewBase*>(_View)->Invalidate();
    _Host->ScheduleIdle();
}

void ViewWindow::Navigate(int step) {
    // Past either end Step gives none, and nothing happens. Otherwise the history already stands
    // at the index when OnIdle follows it, so going back from 9 to 7 does not drop the 9 ahead.
    if (const auto index = _History.Step(step)) Activate(*index);
}

// The size passed on is that of the drawing in canvas units, cut to whole numbers, and does not
// depend on the size of the window.
void ViewWindow::Export() {
    ExportCanvas(
        GTK_WINDOW(_Window),
        [this](const std::string& path) {
            return WriteCanvasPicture(*_Host, static_cast<int>(_View->GetVirtualWidth()),
                                      static_cast<int>(_View->GetVirtualHeight()), path);
        },
        [this](const std::string& text) { Status(text); });
}

void ViewWindow::Open() {
    // At the graph shown, when it is a file: the next one is often beside
    // it, or the same one edited since.
    ChooseFile(GTK_WINDOW(_Window),
               {"Open a graph file (.dot, .gv, .json) or store (.db)", GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", nullptr,
                _GraphPath},
               [this](const std::string& path) { OpenFile(path); });
}

// Reads the graph and finds its start object before anything shown is touched, so a file that
// fails leaves the old graph in place and only changes the status line.
void ViewWindow::OpenFile(const std::string& path) {
    std::shared_ptr<GraphStore> graph;
    std::size_t start = 0;
    const std::string name = std::filesystem::path(path).filename().string();
    try {
        graph = OpenNamedStore(path);
        start = StartObject(*graph, path, "");
    } catch (const SourceError& error) {
        // It names the file and the place in it.
        Error(std::string(error.what()) + "; still showing " + _GraphName);
        return;
    } catch (const std::exception& error) {
        // These messages need not name the file, so its path goes in front.
        Error(path + ": " + error.what() + "; still showing " + _GraphName);
        return;
    }
    ShowGraph(std::move(graph), start, name);
    // ShowGraph sets the name but not the path.
    _GraphPath = path;
    _Trace.Line("graph " + name);
    Status("Opened " + path);
}

void ViewWindow::SetDepth(int depth) {
    // Kept in the options too, so that the next graph opened gets the same depth.
    _Options.depth = depth;
    _Model->SetDepth(depth);
    static_cast<QORViewBase*>(_View)->Invalidate();
    _Trace.Line("depth " + std::to_string(depth));
    // The next paint traces the new neighbourhood's boxes.
    _Trace.Restart();
}

void ViewWindow::SetLayout(bool forceDirected) {
    _Options.forceDirected = forceDirected;
    _Model->SetLayoutAlgorithm(forceDirected ? QORILumGraphViewModel::ForceDirectedLayout
                                             : QORILumGraphViewModel::LayeredLayout);
    static_cast<QORViewBase*>(_View)->Invalidate();
    _Trace.Line(forceDirected ? "layout force" : "layout layered");
    // The active node stays the same when the layout changes, so without this the trace would not
    // write the node lines of the new layout.
    _Trace.Restart();
}

void ViewWindow::SetDirection(QORMdgDirection direction) {
    _Options.direction = direction;
    _Model->SetLayoutDirection(direction);
    static_cast<QORViewBase*>(_View)->Invalidate();
    _Trace.Line(std::string("direction ") + QORMdgDirectionName(direction));
    _Trace.Restart();
}

// Keeps one help window: a second call brings it to the front.
void ViewWindow::ShowHelp() {
    if (_Help) {
        gtk_window_present(GTK_WINDOW(_Help));
    } else {
        _Help = ShowHelpWindow(GTK_WINDOW(_Window));
        // GLib sets _Help to null when the help window is finalized, so the next call makes a new
        // one and does not present a dead one.
        g_object_add_weak_pointer(G_OBJECT(_Help), reinterpret_cast<gpointer*>(&_Help));
    }
    _Trace.Line("help");
}

std::optional<std::size_t> ViewWindow::ObjectAt(double x, double y) {
    // Stays null over an empty place; none is the answer then, and also for something on the
    // canvas that is no object of the store.
    QORBaseUnknown_var object;
    // The menu's press is in pixels of the zoomed canvas.
    static_cast<QORViewBase*>(_View)->AnalysePosition(_View->PixelToWindow(static_cast<float>(x)),
                                                      _View->PixelToWindow(static_cast<float>(y)), object);
    return object ? _Model->IndexOf(object) : std::nullopt;
}

// Shows more neighbours on one side of a node; the picture follows at the repaint asked for here.
void ViewWindow::Expand(std::size_t object, int side) {
    _Model->Expand(QORBaseUnknown_var(_Model->ObjectAt(object).get()), side);
    static_cast<QORViewBase*>(_View)->Invalidate();
}

void ViewWindow::Copy(const std::string& text) {
    GdkClipboard* clipboard = gtk_widget_get_clipboard(_Window);
    gdk_clipboard_set_text(clipboard, text.c_str());
    Status("Copied to the clipboard");
    // The read back serves the trace alone.
    if (!_Trace.IsOpen()) return;
    // What a paste would get, read back as another program would.
    gdk_clipboard_read_text_async(
        clipboard, _Copies,
        +[](GObject* source, GAsyncResult* result, gpointer self) {
            // Gives null when the read was cancelled or failed. In that case self must not be
            // touched, as the window may be gone; g_free takes null.
            char* pasted = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), result, nullptr);
            // A cancelled read comes after the window is gone.
            if (pasted) static_cast<ViewWindow*>(self)->_Trace.Line("clipboard " + ViewTrace::OneLine(pasted));
            g_free(pasted);
        },
        this);
}

void ViewWindow::UpdateTitle() {
    // A record's label may start with an empty field: the first line with
    // text, else the id, names the node.
    std::string active = "-";
    // With the lines "", "libc6" the title starts with "libc6"; with empty lines throughout it
    // starts with the id, and with no active node with "-".
    if (const auto index = ActiveIndex()) {
        const SourceObject& object = _Model->Store().Object(*index);
        const auto named = std::find_if(object.lines.begin(), object.lines.end(),
                                        [](const std::string& line) { return !line.empty(); });
        active = named != object.lines.end() ? *named : object.id;
    }
    const std::string title = active + " — " + _GraphName + " — lumgraph";
    // Runs at each idle step, so an unchanged title must not write a trace line each time.
    if (title == _Title) return;
    _Title = title;
    gtk_window_set_title(GTK_WINDOW(_Window), title.c_str());
    _Trace.Line("title " + title);
}

void ViewWindow::PlaceStart() {
    // Set first, so that the start is placed once for each graph.
    _Placed = true;
    _View->SetActiveObject(_Model->GetActiveObject(), 1);
    // Carries out what the clock has pending, so that the start node stands in its place at once,
    // even with animation on.
    _Clock.RunPendingNow();
}

// Brings the window in line with the model after an action. The order matters: the start is placed
// before the active node is read, and an old error is cleared before a store's problem is
// reported, so that a fresh one is not wiped in the same step.
void ViewWindow::OnIdle() {
    UpdateTheme();
    // Without a window size there is no middle to bring the node to, so this waits for a later
    // idle step.
    if (!_Placed && _Host->HasWindowSize()) PlaceStart();
    if (const auto active = ActiveIndex()) {
        // A change of the active node reaches the history here whatever caused it, a click on the
        // canvas or one of the window's own controls.
        _History.Follow(*active);
        // An error stays in the status line until another node becomes active; plain status texts
        // are left alone.
        if (active != _LastActive && _ShowsError) {
            Status("");
            _Search.ClearError();
        }
        _LastActive = active;
    }
    // A store that stopped answering: the window keeps what it shows and
    // says so; the next action asks again.
    if (const std::string& problem = _Model->StoreProblem(); problem != _ShownProblem) {
        // Remembered so that one problem is reported once and not at each idle step. It becomes
        // empty when the store answers again, and the same problem is then told anew if it
        // returns.
        _ShownProblem = problem;
        if (!problem.empty()) Error(problem + kStillShowing);
    }
    UpdateTitle();
    gtk_widget_set_sensitive(_Back, _History.CanGoBack());
    gtk_widget_set_sensitive(_Forward, _History.CanGoForward());
    // Saved at each idle step, so that a run cut short loses little of its journal.
    SaveJournal();
    // The clicks of a journal depend on where the canvas stands, so the replay waits until the
    // start is placed.
    if (_Replay && _Placed) _Replay->Start();
}

// Paint gives true once the canvas's place is traced, and one more idle step is then asked for.
// The map and the panel follow here, so that they show the state just painted.
void ViewWindow::OnPaint() {
    if (_Trace.Paint(_Window, _Host->Widget(), *_Model, *_View, _Clock.Now(), _Host->LastPaintMs())) {
        _Host->ScheduleIdle();
    }
    _Minimap->Update();
    _Panel->Refresh();
}

// The text's luminance decides: white text gives 1 and means dark, black gives 0 and means light,
// and 0.5 is the border. The three weights sum to 1.
void ViewWindow::UpdateTheme() {
    // The desktop's theme shows in the window's text colour: light text
    // means a dark theme.
    GdkRGBA colour;
    // GTK 4 marks the style context calls as deprecated; the warnings are silenced for this one
    // use.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_style_context_get_color(gtk_widget_get_style_context(_Window), &colour);
    G_GNUC_END_IGNORE_DEPRECATIONS
    const bool dark = 0.2126 * colour.red + 0.7152 * colour.green + 0.0722 * colour.blue > 0.5;
    // Called at each idle step: an unchanged theme must not cause a repaint. The model and the
    // host are changed together, since the host's answer is the one compared here.
    if (dark == _Host->IsDark()) return;
    _Model->SetDarkTheme(dark);
    _Host->SetDark(dark);
    static_cast<QORViewBase*>(_View)->Invalidate();
}

void ViewWindow::SaveJournal() {
    std::string error;
    // False means that the write failed. _Status then stays 1 even if a later save works, so the
    // run ends with a failure.
    if (_Journal.SaveIfChanged(_Application.GetJournal(), error)) return;
    Error(error);
    _Status = 1;
}

// Replaces whatever the line showed, an error included, and therefore clears the error mark.
void ViewWindow::Status(const std::string& text) {
    gtk_label_set_text(GTK_LABEL(_StatusLine), text.c_str());
    _ShowsError = false;
    _Trace.Line("status " + ViewTrace::OneLine(text));
}

void ViewWindow::Error(const std::string& text) {
    Status(text);
    // Set after Status, which has just cleared it.
    _ShowsError = true;
}

}  // namespace lumgraph
