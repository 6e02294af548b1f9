#include "ViewWindow.h"

#include <glib-unix.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <unordered_set>

#include "PictureExport.h"
#include "QORJournalReplayer.h"
#include "module/KindIcons.h"

namespace lumgraph {

namespace {

// One line of the trace holds no line break.
std::string OneLine(std::string text) {
    for (std::string::size_type at = 0; (at = text.find('\n', at)) != std::string::npos;) text.replace(at, 1, "\\n");
    return text;
}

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
      _Model(AppModel_var::Adopt(new AppModel(std::move(graph), options.depth, options.limit))),
      _View(new AppView(nullptr, "lumgraph")) {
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
    if (!options.trace.empty()) _Trace.open(options.trace, std::ios::trunc);
    _Host->SetPaintHook([this] { OnPaint(); });
    _Host->SetIdleHook([this] { OnIdle(); });
    _Host->SetTooltipHook([this](const std::string& text) { Trace("tooltip " + OneLine(text)); });
    BuildWidgets();
    _Picker = std::make_unique<NeighbourPicker>(
        _Host->Widget(), [this](std::size_t index) { Activate(index); },
        [this](const std::string& line) { Trace(line); });
    _Controller->SetSummaryHook(
        [this](std::size_t owner, int side, double x, double y) { OpenPicker(owner, side, x, y); });
    _View->SetActiveObject(QORBaseUnknown_var(_Model->ObjectAt(start).get()), 0);
    _History.push_back(start);
    if (!options.record.empty()) _Application.StartRecording();
}

ViewWindow::~ViewWindow() {
    if (_ReplaySource) g_source_remove(_ReplaySource);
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

    _Search = gtk_entry_new();
    gtk_entry_set_placeholder_text(GTK_ENTRY(_Search), "Go to a node by name");
    gtk_widget_set_hexpand(_Search, TRUE);
    GtkListStore* names = gtk_list_store_new(1, G_TYPE_STRING);
    for (const SourceObject& object : _Model->Graph().Objects()) {
        GtkTreeIter row;
        gtk_list_store_append(names, &row);
        gtk_list_store_set(names, &row, 0, object.lines.front().c_str(), -1);
    }
    GtkEntryCompletion* completion = gtk_entry_completion_new();
    gtk_entry_completion_set_model(completion, GTK_TREE_MODEL(names));
    gtk_entry_completion_set_text_column(completion, 0);
    gtk_entry_completion_set_inline_completion(completion, TRUE);
    gtk_entry_set_completion(GTK_ENTRY(_Search), completion);
    g_object_unref(completion);
    g_object_unref(names);
    g_signal_connect(_Search, "activate",
                     G_CALLBACK(+[](GtkEntry*, gpointer self) { static_cast<ViewWindow*>(self)->Search(); }), this);

    _Animate = gtk_check_button_new_with_label("Animate");
    gtk_check_button_set_active(GTK_CHECK_BUTTON(_Animate), _Options.animate);
    g_signal_connect(_Animate, "toggled", G_CALLBACK(+[](GtkCheckButton* button, gpointer self) {
                         static_cast<ViewWindow*>(self)->_Clock.SetInstant(!gtk_check_button_get_active(button));
                     }),
                     this);
    GtkWidget* exportButton = gtk_button_new_with_label("Export…");
    OnClicked(exportButton, +[](GtkButton*, gpointer self) { static_cast<ViewWindow*>(self)->Export(); }, this);

    for (GtkWidget* widget : {_Back, _Forward, _Search, _Animate, exportButton}) gtk_box_append(GTK_BOX(bar), widget);

    _StatusLine = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(_StatusLine), 0.0f);
    gtk_widget_set_margin_start(_StatusLine, 6);
    gtk_widget_set_margin_bottom(_StatusLine, 3);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_append(GTK_BOX(column), bar);
    gtk_box_append(GTK_BOX(column), _Host->Widget());
    gtk_box_append(GTK_BOX(column), _StatusLine);
    gtk_window_set_child(GTK_WINDOW(_Window), column);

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
        gtk_widget_grab_focus(static_cast<ViewWindow*>(self)->_Search);
        return TRUE;
    });
    shortcut("<Control>q", +[](GtkWidget*, GVariant*, gpointer self) -> gboolean {
        static_cast<ViewWindow*>(self)->Quit();
        return TRUE;
    });
    gtk_widget_add_controller(_Window, keys);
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
    SaveSnapshot();
    return _Status;
}

void ViewWindow::Quit() {
    if (_Loop) g_main_loop_quit(_Loop);
}

std::optional<std::size_t> ViewWindow::ActiveIndex() { return _Model->IndexOf(_Model->GetActiveObject()); }

std::string ViewWindow::ActiveName() {
    const auto index = ActiveIndex();
    return index ? _Model->Graph().Object(*index).lines.front() : std::string("-");
}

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
    if (_History.empty()) return;
    const long place = static_cast<long>(_Place) + step;
    if (place < 0 || place >= static_cast<long>(_History.size())) return;
    _Place = static_cast<std::size_t>(place);
    Activate(_History[_Place]);
}

void ViewWindow::Search() {
    const std::string name = gtk_editable_get_text(GTK_EDITABLE(_Search));
    const SourceGraph& graph = _Model->Graph();
    if (const auto index = graph.FindByName(name)) {
        gtk_widget_remove_css_class(_Search, "error");
        Status("");
        Activate(*index);
        return;
    }
    gtk_widget_add_css_class(_Search, "error");
    std::string message = "\"" + name + "\" is not in the graph";
    const auto closest = graph.ClosestNames(name, 3);
    for (std::size_t i = 0; i < closest.size(); ++i) message += (i == 0 ? "; closest: \"" : ", \"") + closest[i] + "\"";
    Status(message);
}

void ViewWindow::Export() {
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        "Export the canvas (.png, .svg or .pdf)", GTK_WINDOW(_Window), GTK_FILE_CHOOSER_ACTION_SAVE, "_Export",
        "_Cancel");
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), "lumgraph.png");
    g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, int response, gpointer self) {
                         auto* window = static_cast<ViewWindow*>(self);
                         if (response == GTK_RESPONSE_ACCEPT) {
                             GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog));
                             char* path = file ? g_file_get_path(file) : nullptr;
                             if (path) {
                                 const std::string error = WriteCanvasPicture(
                                     *window->_Host, static_cast<int>(window->_View->GetVirtualWidth()),
                                     static_cast<int>(window->_View->GetVirtualHeight()), path);
                                 window->Status(error.empty() ? std::string("Wrote ") + path : error);
                             }
                             g_free(path);
                             if (file) g_object_unref(file);
                         }
                         g_object_unref(dialog);
                     }),
                     this);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void ViewWindow::PlaceStart() {
    _Placed = true;
    _View->SetActiveObject(_Model->GetActiveObject(), 1);
    _Clock.RunPendingNow();
}

void ViewWindow::OnIdle() {
    UpdateTheme();
    if (!_Placed && _Host->HasWindowSize()) PlaceStart();
    const auto active = ActiveIndex();
    if (active && (_History.empty() || _History[_Place] != *active)) {
        _History.resize(_History.empty() ? 0 : _Place + 1);
        _History.push_back(*active);
        _Place = _History.size() - 1;
    }
    gtk_widget_set_sensitive(_Back, _Place > 0);
    gtk_widget_set_sensitive(_Forward, _Place + 1 < _History.size());
    if (_Application.GetJournal().Size() != _SavedEntries) SaveJournal();
    if (_Options.replay && _ReplayStart < 0 && _Placed) {
        _ReplayStart = _Clock.Now();
        _Controller->SetReplaying(true);
        ReplayNext();
    }
}

void ViewWindow::OnPaint() {
    if (!_TracedArea) {
        graphene_point_t origin;
        double dx = 0.0;
        double dy = 0.0;
        if (gtk_widget_compute_point(_Host->Widget(), _Window, graphene_point_zero(), &origin)) {
            gtk_native_get_surface_transform(GTK_NATIVE(_Window), &dx, &dy);
            std::ostringstream line;
            line << "area " << origin.x + dx << " " << origin.y + dy << " " << _View->GetWidth() << " "
                 << _View->GetHeight();
            Trace(line.str());
            // GTK falls back to another renderer when the one asked for
            // cannot start: a test of the GL path must know which it got.
            if (GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(_Window))) {
                Trace(std::string("renderer ") + G_OBJECT_TYPE_NAME(renderer));
            }
            _TracedArea = true;
            _Host->ScheduleIdle();
        }
    }
    std::ostringstream frame;
    frame << "frame " << _Clock.Now() << " " << _View->GetScrollX() << " " << _View->GetScrollY() << " "
          << ActiveName();
    Trace(frame.str());
    const auto active = ActiveIndex();
    if (!_Trace.is_open() || active == _TracedActive) return;
    _TracedActive = active;
    Trace("active " + ActiveName());
    QORListValQORBaseUnknown_var nodes;
    _Model->GetNodes(nodes);
    for (const auto& entry : nodes) {
        const QORIMdgNode_var node(entry);
        const auto index = _Model->IndexOf(entry);
        QORMathPoint2D* p1 = nullptr;
        QORMathPoint2D* p2 = nullptr;
        QORMathPoint2D* p3 = nullptr;
        if (node) node->GetPoints(p1, p2, p3);
        const AppObject_var summary = _Model->SummaryOf(entry);
        if ((!index && !summary) || !p1 || !p2) continue;
        std::ostringstream line;
        if (summary) {
            line << "summary " << summary->Side() << " " << summary->Source().lines.front();
        } else {
            line << "node " << _Model->Graph().Object(*index).lines.front();
        }
        line << "\t" << p1->x << " " << p1->y << " " << p2->x << " " << p2->y;
        Trace(line.str());
    }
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

void ViewWindow::ReplayNext() {
    const std::vector<QORJournalEntry>& entries = _Options.replay->GetEntries();
    // Every entry whose time has come plays now, in order.
    while (_ReplayNext < entries.size() && _ReplayStart + entries[_ReplayNext].TimeMs <= _Clock.Now()) {
        const QORJournalEntry& entry = entries[_ReplayNext++];
        QORJournalReplayer replayer(*_View);
        replayer.ReplayEntry(entry);
        Trace("replayed " + entry.Name + " " + OneLine(entry.RecordId.ConvertToChar()));
    }
    _Host->ScheduleIdle();
    if (_ReplayNext >= entries.size()) {
        _Controller->SetReplaying(false);
        Trace("replay-done " + std::to_string(entries.size()));
        Status("Replayed " + std::to_string(entries.size()) + " entries");
        return;
    }
    const std::int64_t wait = _ReplayStart + entries[_ReplayNext].TimeMs - _Clock.Now();
    _ReplaySource = g_timeout_add(static_cast<guint>(std::max<std::int64_t>(wait, 0)), +[](gpointer self) -> gboolean {
        auto* window = static_cast<ViewWindow*>(self);
        window->_ReplaySource = 0;
        window->ReplayNext();
        return G_SOURCE_REMOVE;
    }, this);
}

void ViewWindow::SaveJournal() {
    if (_Options.record.empty()) return;
    std::string error;
    if (_Application.GetJournal().Save(_Options.record, error)) {
        _SavedEntries = _Application.GetJournal().Size();
        return;
    }
    Status("--record " + _Options.record + ": " + error);
    _Status = 1;
}

void ViewWindow::SaveSnapshot() {
    if (_Options.snapshot.empty()) return;
    const int width = gtk_widget_get_width(_Window);
    const int height = gtk_widget_get_height(_Window);
    GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(_Window));
    if (width <= 0 || height <= 0 || !renderer) return;
    GdkPaintable* paintable = gtk_widget_paintable_new(_Window);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, GDK_SNAPSHOT(snapshot), width, height);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    if (node) {
        const graphene_rect_t bounds = GRAPHENE_RECT_INIT(0.0f, 0.0f, float(width), float(height));
        GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &bounds);
        if (!gdk_texture_save_to_png(texture, _Options.snapshot.c_str())) _Status = 1;
        g_object_unref(texture);
        gsk_render_node_unref(node);
    }
    g_object_unref(paintable);
}

void ViewWindow::Status(const std::string& text) { gtk_label_set_text(GTK_LABEL(_StatusLine), text.c_str()); }

void ViewWindow::Trace(const std::string& line) {
    if (_Trace.is_open()) _Trace << line << std::endl;
}

}  // namespace lumgraph
