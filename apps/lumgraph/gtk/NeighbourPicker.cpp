/*
 * Runs a popover in which one object is picked from a list that typing narrows. Open turns the
 * objects into string items and passes them through a filter model and a single selection to the
 * list view. Each item carries its place in _Rows, so a pick finds its object however the filter
 * has shifted the positions. Typing leads to Filter, which puts the selection back on the first
 * row and renews the count. Enter in the entry and activating a row meet in Pick, which closes the
 * popover before it calls the pick hook.
 */
#include "NeighbourPicker.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace lumgraph {

namespace {

// The key under which a list item keeps its row's position + 1 (0 is
// GLib's "no data").
constexpr const char* kRowKey = "lumgraph-row";

// Wide enough for most package names before they are ellipsized.
constexpr int kListWidth = 340;
// The list's height: at most about 20 rows, at least 5; and the popover's
// height besides the list (title, entry, count, margins, arrow).
constexpr int kMostListHeight = 480;
constexpr int kLeastListHeight = 120;
constexpr int kChromeHeight = 130;

// G_CALLBACK casts away the function's type, so the compiler does not check it against the signal:
// its parameters must match what the signal passes, with self last. The same self is what the
// destructor disconnects by.
template <typename Function>
void Connect(gpointer instance, const char* signal, Function* function, gpointer self) {
    g_signal_connect(instance, signal, G_CALLBACK(function), self);
}

}  // namespace

// Counts the first lines in one pass and names the objects in a second, since the first of two
// namesakes must know about the other. Lines Pump, Pump, Tank with ids a, b, c give "Pump (a)",
// "Pump (b)", "Tank". Each object needs at least one line. The map's keys are views, so the lines
// must stay in place until the second loop ends.
std::vector<std::string> PickerNames(GraphStore& graph, std::span<const std::size_t> objects) {
    std::unordered_map<std::string_view, int> uses;
    for (const std::size_t object : objects) ++uses[graph.Object(object).lines.front()];
    std::vector<std::string> names;
    names.reserve(objects.size());
    for (const std::size_t object : objects) {
        const SourceObject& source = graph.Object(object);
        names.push_back(uses[source.lines.front()] > 1 ? source.lines.front() + " (" + source.id + ")"
                                                       : source.lines.front());
    }
    return names;
}

// The filter, the filter model and the selection build on one another and rely on being declared
// in that order. Each constructor they are handed to takes over a reference, so g_object_ref keeps
// one for the picker itself.
NeighbourPicker::NeighbourPicker(GtkWidget* anchor, PickHook onPick, ReportHook onReport)
    : _OnPick(std::move(onPick)),
      _OnReport(std::move(onReport)),
      _Popover(gtk_popover_new()),
      _Title(gtk_label_new("")),
      _Entry(gtk_search_entry_new()),
      _Scroller(gtk_scrolled_window_new()),
      _Counter(gtk_label_new("")),
      _Filter(gtk_string_filter_new(gtk_property_expression_new(GTK_TYPE_STRING_OBJECT, nullptr, "string"))),
      _Left(gtk_filter_list_model_new(nullptr, GTK_FILTER(g_object_ref(_Filter)))),
      _Selection(gtk_single_selection_new(G_LIST_MODEL(g_object_ref(_Left)))) {
    gtk_string_filter_set_match_mode(_Filter, GTK_STRING_FILTER_MATCH_MODE_SUBSTRING);
    gtk_string_filter_set_ignore_case(_Filter, TRUE);

    // Setup builds a row's widgets and bind fills them for an item. The list view takes over the
    // factory, which therefore needs no unref here.
    GtkListItemFactory* factory = gtk_signal_list_item_factory_new();
    Connect(factory, "setup", &NeighbourPicker::OnSetup, this);
    Connect(factory, "bind", &NeighbourPicker::OnBind, this);
    _List = gtk_list_view_new(GTK_SELECTION_MODEL(g_object_ref(_Selection)), factory);

    gtk_label_set_xalign(GTK_LABEL(_Title), 0.0f);
    gtk_label_set_ellipsize(GTK_LABEL(_Title), PANGO_ELLIPSIZE_END);
    // Zero drops the pause the entry otherwise makes after a keystroke before it emits
    // search-changed.
    gtk_search_entry_set_search_delay(GTK_SEARCH_ENTRY(_Entry), 0);
    // Letters typed while the list has the focus go to the entry, so the user can refine the
    // filter from there.
    gtk_search_entry_set_key_capture_widget(GTK_SEARCH_ENTRY(_Entry), _List);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(_Scroller), _List);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(_Scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    // The scroller asks for the list's full height, up to the limit that Open sets for the room at
    // hand.
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(_Scroller), TRUE);
    // The popover keeps the size it opened with while the filter shortens
    // the list: the list fills it.
    gtk_widget_set_vexpand(_Scroller, TRUE);
    gtk_widget_set_size_request(_Scroller, kListWidth, -1);
    gtk_scrolled_window_set_has_frame(GTK_SCROLLED_WINDOW(_Scroller), TRUE);
    gtk_label_set_xalign(GTK_LABEL(_Counter), 0.0f);
    gtk_widget_add_css_class(_Counter, "dim-label");

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    for (GtkWidget* widget : {_Title, _Entry, _Scroller, _Counter}) gtk_box_append(GTK_BOX(column), widget);
    gtk_popover_set_child(GTK_POPOVER(_Popover), column);
    // A popover set on a parent this way is not removed by a container: the destructor has to
    // unparent it.
    gtk_widget_set_parent(_Popover, anchor);

    Connect(
        _Entry, "search-changed",
        +[](GtkSearchEntry*, gpointer self) { static_cast<NeighbourPicker*>(self)->Filter(); }, this);
    Connect(
        _Entry, "activate",
        +[](GtkSearchEntry*, gpointer self) {
            auto* picker = static_cast<NeighbourPicker*>(self);
            // The entry's last change may not have reached the filter yet.
            picker->Filter();
            // With no row left this does nothing, and the popover stays open.
            picker->Pick(0);
        },
        this);
    Connect(
        _Entry, "stop-search", +[](GtkSearchEntry*, gpointer self) { static_cast<NeighbourPicker*>(self)->Close(); },
        this);
    // Down from the entry goes on into the list, at its first row; the
    // entry's text would take it first.
    GtkEventController* keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    Connect(
        keys, "key-pressed",
        +[](GtkEventControllerKey*, guint key, guint, GdkModifierType, gpointer self) -> gboolean {
            auto* picker = static_cast<NeighbourPicker*>(self);
            // FALSE passes the key on to the entry's text, so the focus stays there when there is
            // no row to go to.
            if (key != GDK_KEY_Down || g_list_model_get_n_items(G_LIST_MODEL(picker->_Left)) == 0) return FALSE;
            gtk_widget_child_focus(picker->_List, GTK_DIR_TAB_FORWARD);
            return TRUE;
        },
        this);
    gtk_widget_add_controller(_Entry, keys);
    Connect(
        _List, "activate",
        +[](GtkListView*, guint position, gpointer self) { static_cast<NeighbourPicker*>(self)->Pick(position); },
        this);
    // Reported from the signal rather than from Close, because a click outside closes the popover
    // without calling Close.
    Connect(
        _Popover, "closed",
        +[](GtkPopover*, gpointer self) { static_cast<NeighbourPicker*>(self)->_OnReport("picker-closed"); }, this);
}

NeighbourPicker::~NeighbourPicker() {
    // Its widgets go with the popover; an open one closes on the way,
    // reporting to an owner that is going too.
    g_signal_handlers_disconnect_by_data(_Popover, this);
    gtk_widget_unparent(_Popover);
    // These match the references the constructor kept back.
    g_object_unref(_Selection);
    g_object_unref(_Left);
    g_object_unref(_Filter);
}

// Builds a row without any item's data, since the list view reuses rows for other items. OnBind
// finds the name as the first child and the mark as the last, so that order must hold.
void NeighbourPicker::OnSetup(GtkSignalListItemFactory*, GtkListItem* item, gpointer) {
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_widget_set_margin_start(row, 6);
    gtk_widget_set_margin_end(row, 6);
    gtk_widget_set_margin_top(row, 2);
    gtk_widget_set_margin_bottom(row, 2);
    GtkWidget* name = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(name), 0.0f);
    gtk_label_set_ellipsize(GTK_LABEL(name), PANGO_ELLIPSIZE_END);
    gtk_widget_set_hexpand(name, TRUE);
    GtkWidget* mark = gtk_label_new("shown");
    gtk_widget_add_css_class(mark, "dim-label");
    gtk_box_append(GTK_BOX(row), name);
    gtk_box_append(GTK_BOX(row), mark);
    gtk_list_item_set_child(item, row);
}

// Looks up the row by the number stored on the item, not by the position in the list, which the
// filter changes: a stored 3 means _Rows[2]. An item must have its number before it reaches the
// list view.
void NeighbourPicker::OnBind(GtkSignalListItemFactory*, GtkListItem* item, gpointer self) {
    auto* picker = static_cast<NeighbourPicker*>(self);
    GObject* entry = G_OBJECT(gtk_list_item_get_item(item));
    const Row& row = picker->_Rows[GPOINTER_TO_SIZE(g_object_get_data(entry, kRowKey)) - 1];
    GtkWidget* box = gtk_list_item_get_child(item);
    GtkWidget* name = gtk_widget_get_first_child(box);
    const char* text = gtk_string_object_get_string(GTK_STRING_OBJECT(entry));
    gtk_label_set_text(GTK_LABEL(name), text);
    gtk_widget_set_tooltip_text(box, text);
    // A shown neighbour reads as one already on the canvas.
    if (row.shown) {
        gtk_widget_add_css_class(name, "dim-label");
    } else {
        // A reused row may still have the class from the item it showed before.
        gtk_widget_remove_css_class(name, "dim-label");
    }
    gtk_widget_set_visible(gtk_widget_get_last_child(box), row.shown);
}

void NeighbourPicker::Open(GraphStore& graph, std::span<const std::size_t> objects, const std::vector<bool>& shown,
                           const std::string& title, double x, double y) {
    // The old rows stay until the list's items are the new ones.
    gtk_editable_set_text(GTK_EDITABLE(_Entry), "");
    gtk_string_filter_set_search(_Filter, "");
    const std::vector<std::string> names = PickerNames(graph, objects);
    std::vector<const char*> strings;
    // One more for the null that ends the array. The pointers lead into names, which must not
    // change until the string list has copied the text.
    strings.reserve(names.size() + 1);
    for (const std::string& name : names) strings.push_back(name.c_str());
    strings.push_back(nullptr);
    GtkStringList* list = gtk_string_list_new(strings.data());
    // Nothing from here to the change of model makes the list view bind a row, so no old item
    // meets the new rows.
    _Rows.clear();
    std::size_t marked = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Flags may be fewer than objects; an object beyond their end counts as not shown.
        const bool isShown = i < shown.size() && shown[i];
        marked += isShown ? 1 : 0;
        _Rows.push_back({objects[i], isShown});
        GObject* item = G_OBJECT(g_list_model_get_item(G_LIST_MODEL(list), static_cast<guint>(i)));
        g_object_set_data(item, kRowKey, GSIZE_TO_POINTER(i + 1));
        g_object_unref(item);
    }
    gtk_filter_list_model_set_model(_Left, G_LIST_MODEL(list));
    g_object_unref(list);
    gtk_single_selection_set_selected(_Selection, 0);
    Count();

    gtk_label_set_text(GTK_LABEL(_Title), title.c_str());
    // In an anchor 600 high, y = 450 leaves 150 below and 450 above: the popover opens on top and
    // the list gets at most 450 - 130 = 320. At y = 100 in one 1000 high, 770 is cut to 480; at y
    // = 100 in one 200 high, -30 is raised to 120.
    const int below = gtk_widget_get_height(gtk_widget_get_parent(_Popover)) - static_cast<int>(y);
    const int above = static_cast<int>(y);
    gtk_popover_set_position(GTK_POPOVER(_Popover), below >= above ? GTK_POS_BOTTOM : GTK_POS_TOP);
    const int room = std::max(below, above) - kChromeHeight;
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(_Scroller),
                                               std::clamp(room, kLeastListHeight, kMostListHeight));
    // The list may still be scrolled from the last time it was open.
    gtk_adjustment_set_value(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(_Scroller)), 0.0);
    const GdkRectangle target{static_cast<int>(x), static_cast<int>(y), 1, 1};
    gtk_popover_set_pointing_to(GTK_POPOVER(_Popover), &target);
    gtk_popover_popup(GTK_POPOVER(_Popover));
    gtk_widget_grab_focus(_Entry);
    _OnReport("picker " + std::to_string(_Rows.size()) + " " + std::to_string(marked));
}

void NeighbourPicker::Close() { gtk_popover_popdown(GTK_POPOVER(_Popover)); }

// Runs from search-changed and again from Enter. The comparison makes a repeated call harmless:
// the selection stays where the user moved it and no second report goes out. A filter without a
// search string counts as an empty one.
void NeighbourPicker::Filter() {
    const char* text = gtk_editable_get_text(GTK_EDITABLE(_Entry));
    const char* search = gtk_string_filter_get_search(_Filter);
    if (g_strcmp0(text, search ? search : "") == 0) return;
    gtk_string_filter_set_search(_Filter, text);
    // The highlighted row is the one Enter in the entry picks.
    gtk_single_selection_set_selected(_Selection, 0);
    Count();
    // Open clears the entry before the popover is up, and that change is not reported.
    if (IsOpen()) _OnReport("picker-rows " + std::to_string(g_list_model_get_n_items(G_LIST_MODEL(_Left))));
}

void NeighbourPicker::Count() {
    const std::string text =
        std::to_string(g_list_model_get_n_items(G_LIST_MODEL(_Left))) + " of " + std::to_string(_Rows.size());
    gtk_label_set_text(GTK_LABEL(_Counter), text.c_str());
}

// Takes a position among the filtered rows; one past the end gives no item and leaves the popover
// open. The object is copied out of _Rows before the hook runs, so the hook may open the picker
// again, which refills _Rows.
void NeighbourPicker::Pick(guint position) {
    GObject* item = G_OBJECT(g_list_model_get_item(G_LIST_MODEL(_Left), position));
    if (!item) return;
    const std::size_t object = _Rows[GPOINTER_TO_SIZE(g_object_get_data(item, kRowKey)) - 1].object;
    g_object_unref(item);
    Close();
    _OnPick(object);
}

}  // namespace lumgraph
