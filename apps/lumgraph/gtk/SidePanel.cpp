/*
 * Builds a side column with a list of the shown nodes, filters by name and by kind, and a legend.
 * A change in a filter control goes into the AppModel first and then to the _Filtered hook; the
 * handlers do nothing when the model already agrees with the control. Refresh refills the list
 * from the model, and rebuilds _Rows and _Text along with it: a row's index finds its object in
 * _Rows, and Copy hands out _Text. The panel starts hidden and is not refreshed until Toggle shows
 * it.
 */
#include "SidePanel.h"

#include <map>
#include <set>

#include "QORStaticIcon.h"
#include "module/AppModel.h"
#include "module/KindIcons.h"
#include "module/NeighbourhoodText.h"

namespace lumgraph {

namespace {

// Used both to ask for an icon and to show it, so that the two sizes agree.
constexpr int kIconSize = 12;

// The kind's registered icon as a texture; null when none is registered.
GdkTexture* KindTexture(const std::string& kind) {
    // The caller owns the texture given back and must unref it.
    QORPixelImage* icon = QORGetStaticIcon(KindIconName(kind), kIconSize);
    if (!icon) return nullptr;
    std::vector<guint8> bytes;
    bytes.reserve(static_cast<std::size_t>(icon->GetWidth() * icon->GetHeight() * 4));
    for (int y = 0; y < icon->GetHeight(); ++y) {
        for (int x = 0; x < icon->GetWidth(); ++x) {
            const std::uint32_t rgba = icon->GetPixel(x, y);
            // Takes the bytes from the top down, so that 0x11223344 becomes 11 22 33 44 in memory,
            // the order R8G8B8A8 wants on any machine. Copying the integers whole would reverse
            // them on a little-endian one.
            for (const int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<guint8>(rgba >> shift));
        }
    }
    GBytes* data = g_bytes_new(bytes.data(), bytes.size());
    // The last argument is the length of a row in bytes: the rows follow one another without
    // padding, so an icon 12 wide has 48.
    GdkTexture* texture = gdk_memory_texture_new(icon->GetWidth(), icon->GetHeight(), GDK_MEMORY_R8G8B8A8, data,
                                                 static_cast<gsize>(icon->GetWidth()) * 4);
    // The texture holds its own reference to the bytes.
    g_bytes_unref(data);
    return texture;
}

// A mnemonic in text (an underscore before a letter) takes the keyboard to
// what the heading names.
GtkWidget* Heading(const char* text) {
    // The mnemonic works once the caller has named its target with gtk_label_set_mnemonic_widget,
    // as is done for the list.
    GtkWidget* label = gtk_label_new_with_mnemonic(text);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_widget_add_css_class(label, "heading");
    gtk_widget_set_margin_top(label, 6);
    return label;
}

// The column does not scroll sideways, so a long line has to wrap or it would widen the whole
// panel.
GtkWidget* WrappedLabel(const std::string& text) {
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 28);
    return label;
}

// For display: _Kinds and the model keep the empty string itself, which is what the filter
// compares.
std::string KindName(const std::string& kind) { return kind.empty() ? "no kind" : kind; }

}  // namespace

// The signal handlers get this as a plain pointer, so the panel must stay at its address for as
// long as its widgets can emit signals.
SidePanel::SidePanel(AppModel& model, ActivateHook onActivate, std::function<void()> filtered, ReportHook onReport)
    : _Model(model),
      _OnActivate(std::move(onActivate)),
      _Filtered(std::move(filtered)),
      _OnReport(std::move(onReport)) {
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    for (const auto margin : {gtk_widget_set_margin_start, gtk_widget_set_margin_end, gtk_widget_set_margin_bottom}) {
        margin(column, 8);
    }

    GtkWidget* listHeading = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    GtkWidget* shownLabel = Heading("_Shown nodes");
    gtk_widget_set_hexpand(shownLabel, TRUE);
    GtkWidget* copy = gtk_button_new_with_label("Copy");
    gtk_widget_set_tooltip_text(copy, "Copy the list of shown nodes as text");
    g_signal_connect(copy, "clicked",
                     G_CALLBACK(+[](GtkButton*, gpointer self) { static_cast<SidePanel*>(self)->Copy(); }), this);
    gtk_box_append(GTK_BOX(listHeading), shownLabel);
    gtk_box_append(GTK_BOX(listHeading), copy);
    gtk_box_append(GTK_BOX(column), listHeading);
    _List = gtk_list_box_new();
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(_List), GTK_SELECTION_BROWSE);
    gtk_widget_add_css_class(_List, "boxed-list");
    gtk_accessible_update_property(GTK_ACCESSIBLE(_List), GTK_ACCESSIBLE_PROPERTY_LABEL, "Shown nodes", -1);
    g_signal_connect(_List, "row-activated", G_CALLBACK(+[](GtkListBox*, GtkListBoxRow* row, gpointer self) {
                         auto* panel = static_cast<SidePanel*>(self);
                         // The row's index is its place in _Rows. A line that stands for no node
                         // has an empty entry there, and activating it does nothing.
                         const auto at = static_cast<std::size_t>(gtk_list_box_row_get_index(row));
                         if (at < panel->_Rows.size() && panel->_Rows[at]) panel->_OnActivate(*panel->_Rows[at]);
                     }),
                     this);
    // A long list scrolls on its own, and the filters stay in reach below it.
    GtkWidget* rows = gtk_scrolled_window_new();
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(rows), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(rows), 200);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(rows), _List);
    gtk_box_append(GTK_BOX(column), rows);
    gtk_label_set_mnemonic_widget(GTK_LABEL(shownLabel), _List);

    gtk_box_append(GTK_BOX(column), Heading("Show"));
    _Pattern = gtk_search_entry_new();
    g_object_set(_Pattern, "placeholder-text", "pump*, valve ?, …", nullptr);
    gtk_accessible_update_property(GTK_ACCESSIBLE(_Pattern), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   "Hide the nodes whose names match this pattern", -1);
    g_signal_connect(_Pattern, "search-changed", G_CALLBACK(+[](GtkSearchEntry* entry, gpointer self) {
                         auto* panel = static_cast<SidePanel*>(self);
                         const std::string pattern = gtk_editable_get_text(GTK_EDITABLE(entry));
                         // Setting the entry from code to the pattern the model already has ends
                         // here, without running the filter hook.
                         if (pattern == panel->_Model.HiddenPattern()) return;
                         panel->_Model.SetHiddenPattern(pattern);
                         panel->_Filtered();
                     }),
                     this);
    GtkWidget* patternLabel = gtk_label_new_with_mnemonic("_Hide names like:");
    gtk_label_set_xalign(GTK_LABEL(patternLabel), 0.0f);
    gtk_label_set_mnemonic_widget(GTK_LABEL(patternLabel), _Pattern);
    gtk_box_append(GTK_BOX(column), patternLabel);
    gtk_box_append(GTK_BOX(column), _Pattern);
    gtk_box_append(GTK_BOX(column), KindChecks());
    GtkWidget* showAll = gtk_button_new_with_label("Show all");
    g_signal_connect(showAll, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
                         auto* panel = static_cast<SidePanel*>(self);
                         // The controls follow; their signals then find nothing more to clear.
                         panel->_Model.ShowAll();
                         for (const auto& [kind, check] : panel->_Kinds) {
                             gtk_check_button_set_active(GTK_CHECK_BUTTON(check), TRUE);
                         }
                         gtk_editable_set_text(GTK_EDITABLE(panel->_Pattern), "");
                         panel->_Filtered();
                     }),
                     this);
    gtk_box_append(GTK_BOX(column), showAll);

    // The legend is built once, so its counts are those of the store when the panel was made.
    gtk_box_append(GTK_BOX(column), Heading("Legend"));
    gtk_box_append(GTK_BOX(column), Legend());

    _Scroller = gtk_scrolled_window_new();
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(_Scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(_Scroller), column);
    // At least 240 wide, with the height left to the layout.
    gtk_widget_set_size_request(_Scroller, 240, -1);
    gtk_widget_set_visible(_Scroller, FALSE);
}

// Makes a check for each kind of the model, checked at first because unchecking is what hides a
// kind. The signal is connected after the check is set, so building the panel does not run
// ApplyKinds.
GtkWidget* SidePanel::KindChecks() {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    for (const std::string& kind : _Model.Kinds()) {
        GtkWidget* check = gtk_check_button_new_with_label(KindName(kind).c_str());
        gtk_check_button_set_active(GTK_CHECK_BUTTON(check), TRUE);
        g_signal_connect(
            check, "toggled",
            G_CALLBACK(+[](GtkCheckButton*, gpointer self) { static_cast<SidePanel*>(self)->ApplyKinds(); }), this);
        gtk_box_append(GTK_BOX(box), check);
        _Kinds.emplace_back(kind, check);
    }
    return box;
}

// Reads all the checks rather than the one that was toggled, so the set is complete each time:
// with pump, tank and valve, and tank unchecked, it is {tank}. An unchanged set stops before the
// hook.
void SidePanel::ApplyKinds() {
    std::set<std::string> hidden;
    for (const auto& [kind, check] : _Kinds) {
        if (!gtk_check_button_get_active(GTK_CHECK_BUTTON(check))) hidden.insert(kind);
    }
    if (hidden == _Model.HiddenKinds()) return;
    // The model changes before the hook runs, so the hook already finds the new filter there.
    _Model.SetHiddenKinds(std::move(hidden));
    _Filtered();
}

// Gives a row to each kind, in the map's order by name, and then the fixed lines that explain how
// the canvas looks.
GtkWidget* SidePanel::Legend() {
    // Counted kind by kind, by the store's index of kinds.
    std::map<std::string, std::size_t> counts;
    for (const std::string& kind : _Model.Kinds()) {
        try {
            // The filter names just this one kind, so the number of nodes it hides is the number
            // of nodes of the kind.
            counts[kind] = _Model.Store().HiddenCount(ObjectFilter{{kind}, "", {}, std::nullopt});
        } catch (const StoreError&) {
            counts[kind] = 0;  // the legend explains the kinds even then
        }
    }
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_column_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_row_spacing(GTK_GRID(grid), 2);
    int row = 0;
    for (const auto& [kind, count] : counts) {
        // A kind without an icon leaves the first column empty; its text still goes into the
        // second, in line with the others. The row number moves on with the text, so icon and text
        // share a row.
        if (GdkTexture* texture = KindTexture(kind)) {
            GtkWidget* icon = gtk_image_new_from_paintable(GDK_PAINTABLE(texture));
            gtk_image_set_pixel_size(GTK_IMAGE(icon), kIconSize);
            gtk_accessible_update_property(GTK_ACCESSIBLE(icon), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                           ("icon of " + KindName(kind)).c_str(), -1);
            // The image keeps its own reference, so the one from KindTexture is given up here.
            g_object_unref(texture);
            gtk_grid_attach(GTK_GRID(grid), icon, 0, row, 1, 1);
        }
        gtk_grid_attach(GTK_GRID(grid),
                        WrappedLabel(KindName(kind) + ": " + std::to_string(count) + (count == 1 ? " node" : " nodes")),
                        1, row++, 1, 1);
    }
    for (const char* look : {"Green box, thick border: the active node",
                             "Dashed box: more neighbours of one side; click it to show the next",
                             "+N on a box's top or bottom edge: neighbours not shown on that side; click to show them",
                             "Above the active node: what links to it; below: what it links to"}) {
        // These lines have no icon and span both columns.
        gtk_grid_attach(GTK_GRID(grid), WrappedLabel(look), 0, row++, 2, 1);
    }
    return grid;
}

// The panel is made visible before Refresh is called, because Refresh returns at once for a hidden
// one.
void SidePanel::Toggle() {
    const bool shown = !gtk_widget_get_visible(_Scroller);
    gtk_widget_set_visible(_Scroller, shown);
    _OnReport(shown ? "panel 1" : "panel 0");
    if (!shown) return;
    Refresh();
    // The keyboard goes on in the list: Enter there makes a row's node active.
    if (GtkListBoxRow* first = gtk_list_box_get_row_at_index(GTK_LIST_BOX(_List), 0))
        gtk_widget_grab_focus(GTK_WIDGET(first));
}

// Cheap to call often: it rebuilds the rows when the shown nodes or the filter have a new
// revision. While the panel is hidden _Listed stays as it was, so changes made meanwhile are
// caught when it is shown again.
void SidePanel::Refresh() {
    if (!gtk_widget_get_visible(_Scroller)) return;
    const std::pair<std::uint64_t, std::uint64_t> revision{_Model.ShownRevision(), _Model.FilterRevision()};
    if (_Listed == revision) return;
    _Listed = revision;
    const std::vector<NeighbourhoodLine> lines = NeighbourhoodLines(_Model);
    while (GtkWidget* row = gtk_widget_get_first_child(_List)) gtk_list_box_remove(GTK_LIST_BOX(_List), row);
    // _Rows and _Text are emptied together with the list, since all three must describe the same
    // lines.
    _Rows.clear();
    _Text.clear();
    for (const NeighbourhoodLine& line : lines) {
        GtkWidget* label = WrappedLabel(line.text);
        gtk_widget_set_margin_start(label, 4);
        gtk_list_box_append(GTK_LIST_BOX(_List), label);
        // The list box wraps the label in a row of its own. As _Rows has not grown yet, its size
        // is the index of that new last row.
        GtkListBoxRow* row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(_List), static_cast<int>(_Rows.size()));
        gtk_list_box_row_set_activatable(row, line.object.has_value());
        // Added even when the line has no object, or the indexes of the rows after it would no
        // longer match.
        _Rows.push_back(line.object);
        _Text += line.text + "\n";
    }
    _OnReport("panel-rows " + std::to_string(_Rows.size()));
}

// Copies the text the last Refresh gathered, one line for each row, so it agrees with the list on
// screen without asking the model again.
void SidePanel::Copy() {
    gdk_clipboard_set_text(gtk_widget_get_clipboard(_List), _Text.c_str());
    _OnReport("panel-copied " + std::to_string(_Rows.size()));
}

}  // namespace lumgraph
