#include "ViewWindow.h"

#include <glib-unix.h>

#include <csignal>
#include <unordered_set>

#include "ExportAction.h"
#include "PictureExport.h"
#include "module/KindIcons.h"

namespace lumgraph {

namespace {

template <typename Function>
void OnClicked(GtkWidget* button, Function* function, gpointer self) {
    g_signal_connect(button, "clicked", G_CALLBACK(function), self);
}

gboolean QuitOnSignal(gpointer self) {
    g_main_loop_quit(static_cast<GMainLoop*>(self));
    return G_SOURCE_CONTINUE;
}

}  // namespace

ViewWindow::ViewWindow(std::shared_ptr<const SourceGraph> graph, std::size_t start, const Options& options)
    : _Options(options),
      _Application(_Clock),
      _Model(AppModel_var::Adopt(new AppModel(graph, options.depth, options.limit))),
      _View(new AppView(nullptr, "lumgraph")),
      _Trace(options.trace),
      _Search([this](std::size_t index) { Activate(index); }, [this](const std::string& text) { Error(text); },
              [this](const std::string& line) { _Trace.Line(line); }),
      _Journal(options.record) {
    RegisterKindIcons();
    _Clock.SetInstant(!options.animate);
    _Model->SetLayoutAlgorithm(options.forceDirected ? QORILumGraphViewModel::ForceDirectedLayout
                                                     : QORILumGraphViewModel::LayeredLayout);
    _Controller = QORVar<AppController>::Adopt(new AppController(*_View, *_Model));
    _View->SetAppModel(*_Model);
    _View->SetGraphController(_Controller);
    _View->SetScrollStepX(20.0f);
    _View->SetScrollStepY(20.0f);
    _Host = std::make_unique<GtkViewHost>(*_View);
    _Host->SetPaintHook([this] { OnPaint(); });
    _Host->SetIdleHook([this] { OnIdle(); });
    _Host->SetTooltipHook([this](const std::string& text) { _Trace.Line("tooltip " + ViewTrace::OneLine(text)); });
    _Search.SetGraph(std::move(graph));
    BuildWidgets();
    _Picker = std::make_unique<NeighbourPicker>(
        _Host->Widget(), [this](std::size_t index) { Activate(index); },
        [this](const std::string& line) { _Trace.Line(line); });
    _Controller->SetSummaryHook(
        [this](std::size_t owner, int side, double x, double y) { OpenPicker(owner, side, x, y); });
    _View->SetActiveObject(QORBaseUnknown_var(_Model->ObjectAt(start).get()), 0);
    _History.Follow(start);
    if (_Options.replay) {
        _Replay = std::make_unique<JournalReplay>(
            *_Options.replay, _Clock, *_View, *_Controller, [this](const std::string& line) { _Trace.Line(line); },
            [this](const std::string& text) { Status(text); }, [this] { _Host->ScheduleIdle(); });
    }
    if (!options.record.empty()) _Application.StartRecording();
}

ViewWindow::~ViewWindow() {
    _Replay.reset();
    _Controller->SetSummaryHook(nullptr);
    _Picker.reset();
    _Host.reset();
    if (_Window) gtk_window_destroy(GTK_WINDOW(_Window));
    _View->SetGraphController(nullptr);
    _View->RequestDelayedDestruction();
    _Application.ProcessDelayedDestructions();
    if (_Loop) g_main_loop_unref(_Loop);
}

void ViewWindow::BuildWidgets() {
    _Window = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(_Window), "lumgraph");
    gtk_window_set_default_size(GTK_WINDOW(_Window), _Options.width, _Options.height);

    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_widget_set_margin_start(bar, 6);
    gtk_widget_set_margin_end(bar, 6);
    gtk_widget_set_margin_top(bar, 6);
    gtk_widget_set_margin_bottom(bar, 6);
    _Back = gtk_button_new_with_label("Back");
    _Forward = gtk_button_new_with_label("Forward");
    OnClicked(_Back, +[](GtkButton*, gpointer self) { static_cast<ViewWindow*>(self)->Navigate(-1); }, this);
    OnClicked(_Forward, +[](GtkButton*, gpointer self) { static_cast<ViewWindow*>(self)->Navigate(1); }, this);

    _Animate = gtk_check_button_new_with_label("Animate");
    gtk_check_button_set_active(GTK_CHECK_BUTTON(_Animate), _Options.animate);
    g_signal_connect(_Animate, "toggled", G_CALLBACK(+[](GtkCheckButton* button, gpointer self) {
                         static_cast<ViewWindow*>(self)->_Clock.SetInstant(!gtk_check_button_get_active(button));
                     }),
                     this);
    GtkWidget* exportButton = gtk_button_new_with_label("Export…");
    OnClicked(exportButton, +[](GtkButton*, gpointer self) { static_cast<ViewWindow*>(self)->Export(); }, this);

    for (GtkWidget* widget : {_Back, _Forward, _Search.Widget(), _Animate, exportButton}) {
        gtk_box_append(GTK_BOX(bar), widget);
    }

    _StatusLine = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(_StatusLine), 0.0f);
    gtk_widget_set_margin_start(_StatusLine, 6);
    gtk_widget_set_margin_bottom(_StatusLine, 3);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_append(GTK_BOX(column), bar);
    gtk_box_append(GTK_BOX(column), _Host->Widget());
    gtk_box_append(GTK_BOX(column), _StatusLine);
    gtk_window_set_child(GTK_WINDOW(_Window), column);

    AddShortcuts();
    g_signal_connect(_Window, "close-request", G_CALLBACK(+[](GtkWindow*, gpointer self) -> gboolean {
                         static_cast<ViewWindow*>(self)->Quit();
                         return TRUE;
                     }),
                     this);
    g_signal_connect(gtk_settings_get_default(), "notify::gtk-application-prefer-dark-theme",
                     G_CALLBACK(+[](GObject*, GParamSpec*, gpointer self) {
                         static_cast<ViewWindow*>(self)->_Host->ScheduleIdle();
                     }),
                     this);
}

void ViewWindow::AddShortcuts() {
    GtkEventController* keys = gtk_shortcut_controller_new();
    gtk_shortcut_controller_set_scope(GTK_SHORTCUT_CONTROLLER(keys), GTK_SHORTCUT_SCOPE_GLOBAL);
    const auto shortcut = [&](const char* accelerator, GtkShortcutFunc function) {
        gtk_shortcut_controller_add_shortcut(
            GTK_SHORTCUT_CONTROLLER(keys),
            gtk_shortcut_new(gtk_shortcut_trigger_parse_string(accelerator),
                             gtk_callback_action_new(function, this, nullptr)));
    };
    shortcut("<Alt>Left", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
        static_cast<ViewWindow*>(self)->Navigate(-1);
        return TRUE;
    });
    shortcut("<Alt>Right", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
        static_cast<ViewWindow*>(self)->Navigate(1);
        return TRUE;
    });
    shortcut("<Control>f", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
        static_cast<ViewWindow*>(self)->_Search.Focus();
        return TRUE;
    });
    shortcut("<Control>q", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
        static_cast<ViewWindow*>(self)->Quit();
        return TRUE;
    });
    gtk_widget_add_controller(_Window, keys);
}

int ViewWindow::Run() {
    _Loop = g_main_loop_new(nullptr, FALSE);
    const guint term = g_unix_signal_add(SIGTERM, &QuitOnSignal, _Loop);
    const guint interrupt = g_unix_signal_add(SIGINT, &QuitOnSignal, _Loop);
    gtk_window_present(GTK_WINDOW(_Window));
    UpdateTheme();
    g_main_loop_run(_Loop);
    g_source_remove(term);
    g_source_remove(interrupt);
    g_signal_handlers_disconnect_by_data(gtk_settings_get_default(), this);
    SaveJournal();
    if (!_Options.snapshot.empty() && !SaveWindowSnapshot(_Window, _Options.snapshot)) _Status = 1;
    return _Status;
}

void ViewWindow::Quit() {
    if (_Loop) g_main_loop_quit(_Loop);
}

std::optional<std::size_t> ViewWindow::ActiveIndex() { return _Model->IndexOf(_Model->GetActiveObject()); }

void ViewWindow::Activate(std::size_t index) {
    _View->GoTo(index);
    _Host->ScheduleIdle();
}

void ViewWindow::OpenPicker(std::size_t owner, int side, double x, double y) {
    // The model's nodes are those it shows after the click's expansion.
    std::unordered_set<std::size_t> onCanvas;
    QORListValQORBaseUnknown_var nodes;
    _Model->GetNodes(nodes);
    for (const auto& entry : nodes) {
        if (const auto index = _Model->IndexOf(entry)) onCanvas.insert(*index);
    }
    const std::vector<std::size_t> neighbours = _Model->OrderedNeighbours(owner, side);
    std::vector<bool> shown;
    shown.reserve(neighbours.size());
    for (const std::size_t neighbour : neighbours) shown.push_back(onCanvas.count(neighbour) > 0);
    const std::string title = std::to_string(neighbours.size()) + (side == 0 ? " incoming" : " outgoing") +
                              " neighbours of " + _Model->Graph().Object(owner).lines.front();
    // The popover stays where the user clicked, in the canvas window, while
    // the canvas moves to the new layout under it.
    _Picker->Open(_Model->Graph(), neighbours, shown, title, x - _View->GetScrollX(), y - _View->GetScrollY());
}

void ViewWindow::Navigate(int step) {
    if (const auto index = _History.Step(step)) Activate(*index);
}

void ViewWindow::Export() {
    ExportCanvas(
        GTK_WINDOW(_Window),
        [this](const std::string& path) {
            return WriteCanvasPicture(*_Host, static_cast<int>(_View->GetVirtualWidth()),
                                      static_cast<int>(_View->GetVirtualHeight()), path);
        },
        [this](const std::string& text) { Status(text); });
}

void ViewWindow::PlaceStart() {
    _Placed = true;
    _View->SetActiveObject(_Model->GetActiveObject(), 1);
    _Clock.RunPendingNow();
}

void ViewWindow::OnIdle() {
    UpdateTheme();
    if (!_Placed && _Host->HasWindowSize()) PlaceStart();
    if (const auto active = ActiveIndex()) {
        _History.Follow(*active);
        if (active != _LastActive && _ShowsError) {
            Status("");
            _Search.ClearError();
        }
        _LastActive = active;
    }
    gtk_widget_set_sensitive(_Back, _History.CanGoBack());
    gtk_widget_set_sensitive(_Forward, _History.CanGoForward());
    SaveJournal();
    if (_Replay && _Placed) _Replay->Start();
}

void ViewWindow::OnPaint() {
    if (_Trace.Paint(_Window, _Host->Widget(), *_Model, *_View, _Clock.Now())) _Host->ScheduleIdle();
}

void ViewWindow::UpdateTheme() {
    // The desktop's theme shows in the window's text colour: light text
    // means a dark theme.
    GdkRGBA colour;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_style_context_get_color(gtk_widget_get_style_context(_Window), &colour);
    G_GNUC_END_IGNORE_DEPRECATIONS
    const bool dark = 0.2126 * colour.red + 0.7152 * colour.green + 0.0722 * colour.blue > 0.5;
    if (dark == _Host->IsDark()) return;
    _Model->SetDarkTheme(dark);
    _Host->SetDark(dark);
    static_cast<QORViewBase*>(_View)->Invalidate();
}

void ViewWindow::SaveJournal() {
    std::string error;
    if (_Journal.SaveIfChanged(_Application.GetJournal(), error)) return;
    Error(error);
    _Status = 1;
}

void ViewWindow::Status(const std::string& text) {
    gtk_label_set_text(GTK_LABEL(_StatusLine), text.c_str());
    _ShowsError = false;
    _Trace.Line("status " + ViewTrace::OneLine(text));
}

void ViewWindow::Error(const std::string& text) {
    Status(text);
    _ShowsError = true;
}

}  // namespace lumgraph
