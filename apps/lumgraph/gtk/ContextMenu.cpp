/*
 * Builds two menus for a canvas widget and opens one at a secondary press. Menu items name actions
 * in a "canvas" group on the widget, and each action ends in a hook that the owner supplied. Open
 * stores the pressed object in _Object before it shows the popover, and the action reads it back
 * when an item is chosen. The constructor takes its own references to what the destructor later
 * undoes.
 */
#include "ContextMenu.h"

#include <utility>

namespace lumgraph {

namespace {

struct Action {
    class ContextMenu* menu;
    std::function<void(std::size_t)> run;
    // Kept as a bare pointer, so the text must outlive the action; the constructor passes string
    // literals.
    const char* name;
};

}  // namespace

ContextMenu::ContextMenu(GtkWidget* canvas, Hooks hooks)
    : _Canvas(canvas),
      _Hooks(std::move(hooks)),
      _Gesture(gtk_gesture_click_new()),
      _Actions(g_simple_action_group_new()),
      _NodeMenu(g_menu_new()),
      _BackgroundMenu(g_menu_new()),
      _Popover(nullptr) {
    g_object_ref(_Canvas);
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(_Gesture), GDK_BUTTON_SECONDARY);
    g_signal_connect(_Gesture, "pressed", G_CALLBACK(&ContextMenu::OnPressed), this);
    // gtk_widget_add_controller takes over the first reference; this second one keeps _Gesture
    // valid in the destructor after the controller is removed.
    g_object_ref(_Gesture);
    gtk_widget_add_controller(_Canvas, GTK_EVENT_CONTROLLER(_Gesture));

    AddAction("activate", [this](std::size_t object) { _Hooks.activate(object); });
    AddAction("expand-incoming", [this](std::size_t object) { _Hooks.expand(object, 0); });
    AddAction("expand-outgoing", [this](std::size_t object) { _Hooks.expand(object, 1); });
    AddAction("hide", [this](std::size_t object) { _Hooks.hide(object); });
    AddAction("copy-name", [this](std::size_t object) { _Hooks.copy(_Hooks.nameOf(object)); });
    AddAction("copy-dot", [this](std::size_t) { _Hooks.copy(_Hooks.neighbourhoodDot()); });
    AddAction("fit", [this](std::size_t) { _Hooks.fit(); });
    AddAction("export", [this](std::size_t) { _Hooks.exportCanvas(); });
    gtk_widget_insert_action_group(_Canvas, "canvas", G_ACTION_GROUP(_Actions));

    g_menu_append(_NodeMenu, "Make active", "canvas.activate");
    g_menu_append(_NodeMenu, "Expand incoming", "canvas.expand-incoming");
    g_menu_append(_NodeMenu, "Expand outgoing", "canvas.expand-outgoing");
    g_menu_append(_NodeMenu, "Hide", "canvas.hide");
    GMenu* copies = g_menu_new();
    g_menu_append(copies, "Copy the name", "canvas.copy-name");
    g_menu_append(copies, "Copy the neighbourhood as DOT", "canvas.copy-dot");
    // The section holds its own reference to copies, so the local one is dropped next.
    g_menu_append_section(_NodeMenu, nullptr, G_MENU_MODEL(copies));
    g_object_unref(copies);
    g_menu_append(_BackgroundMenu, "Fit to the window", "canvas.fit");
    g_menu_append(_BackgroundMenu, "Export…", "canvas.export");
}

ContextMenu::~ContextMenu() {
    // The handlers carry this as their data, so they go before the gesture can fire again.
    g_signal_handlers_disconnect_by_data(_Gesture, this);
    gtk_widget_remove_controller(_Canvas, GTK_EVENT_CONTROLLER(_Gesture));
    g_object_unref(_Gesture);
    // The canvas also holds the group; detaching it here keeps actions that point at this menu
    // from staying reachable through the widget.
    gtk_widget_insert_action_group(_Canvas, "canvas", nullptr);
    if (_Popover) gtk_widget_unparent(_Popover);
    g_object_unref(_Actions);
    g_object_unref(_NodeMenu);
    g_object_unref(_BackgroundMenu);
    g_object_unref(_Canvas);
}

void ContextMenu::AddAction(const char* name, std::function<void(std::size_t object)> run) {
    GSimpleAction* action = g_simple_action_new(name, nullptr);
    // The action owns what it runs, and goes with the group.
    auto* owned = new Action{this, std::move(run), name};
    g_signal_connect_data(
        action, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer data) {
            const Action& self = *static_cast<Action*>(data);
            self.menu->Chosen(self.name);
            // The object is read when the item is chosen, not when the action is made. From the
            // menus, 0 stands in only for background items, whose functions ignore it.
            self.run(self.menu->_Object.value_or(0));
        }),
        owned, +[](gpointer data, GClosure*) { delete static_cast<Action*>(data); }, GConnectFlags(0));
    g_action_map_add_action(G_ACTION_MAP(_Actions), G_ACTION(action));
    g_object_unref(action);
}

void ContextMenu::Chosen(const char* name) { _Hooks.trace(std::string("menu ") + name); }

void ContextMenu::OnPressed(GtkGestureClick* gesture, int count, double x, double y, gpointer self) {
    // The second press of a double click arrives with count 2 and must not open the menu again.
    if (count != 1) return;
    auto* menu = static_cast<ContextMenu*>(self);
    gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
    menu->Open(menu->_Hooks.objectAt(x, y), x, y);
}

void ContextMenu::Open(std::optional<std::size_t> object, double x, double y) {
    _Object = object;
    // Each opening builds a new popover, so the previous one is detached from the canvas first;
    // the destructor detaches the last.
    if (_Popover) gtk_widget_unparent(_Popover);
    _Popover = gtk_popover_menu_new_from_model(G_MENU_MODEL(object ? _NodeMenu : _BackgroundMenu));
    gtk_widget_set_parent(_Popover, _Canvas);
    gtk_popover_set_has_arrow(GTK_POPOVER(_Popover), FALSE);
    gtk_widget_set_halign(_Popover, GTK_ALIGN_START);
    // The popover points at one pixel in canvas coordinates, fractions cut off: a press at (12.7,
    // 30.2) gives (12, 30).
    const GdkRectangle point{static_cast<int>(x), static_cast<int>(y), 1, 1};
    gtk_popover_set_pointing_to(GTK_POPOVER(_Popover), &point);
    _Hooks.trace(object ? "menu node " + _Hooks.nameOf(*object) : std::string("menu background"));
    gtk_popover_popup(GTK_POPOVER(_Popover));
}

}  // namespace lumgraph
