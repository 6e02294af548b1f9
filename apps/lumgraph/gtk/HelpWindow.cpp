/*
 * Keeps the keys and mouse actions as a constant table and lays it out as a two-column grid in a
 * window of its own. HelpRows gives a view of the table and ShowHelpWindow walks that same view,
 * so a row added to the table appears in the window with no other change. The rows are plain text:
 * apart from Escape for the help window itself nothing here binds a key, so the wording has to be
 * kept in step with the handlers by hand.
 */
#include "HelpWindow.h"

namespace lumgraph {

namespace {

// The order here is the order of the grid's rows.
constexpr HelpRow kRows[] = {
    {"Alt+Left, Alt+Right", "Back, forward through the active nodes visited"},
    {"Ctrl+F", "Search a node by name"},
    {"Ctrl+O", "Open another graph file"},
    {"Ctrl+E", "Export the canvas (PNG, SVG, PDF)"},
    {"F5", "Read the shown nodes again from the graph store (what others changed)"},
    {"Ctrl+Q", "Quit"},
    {"F1, ?", "This help"},
    {"F9", "Show or hide the side panel"},
    {"Ctrl+plus, Ctrl+=", "Zoom in"},
    {"Ctrl+minus", "Zoom out"},
    {"Ctrl+0", "Actual size"},
    {"F", "Fit the drawing to the window"},
    {"C", "Centre the active node"},
    {"Arrow keys", "Move the keyboard focus to the next node"},
    {"Enter", "Make the focused node active"},
    {"+, -", "Expand, collapse the focused node's side"},
    {"Escape", "Clear the keyboard focus"},
    {"], [", "Depth up, down"},
    {"L", "Switch between the layered and the force-directed layout"},
    {"D", "Turn the layered layout: top to bottom, left to right, bottom to top, right to left"},
    {"A", "Switch the glide to a new active node on or off"},
    {"M", "Show or hide the minimap"},
    {"Click a node", "Make it active"},
    {"Click an expand button or a \"+N more\" node", "Show more neighbours on that side"},
    {"Hover a node", "Its tooltip"},
    {"Right-click", "Context menu: on a node, make active, expand, hide, copy; on the background, fit, export"},
    {"Ctrl+wheel, pinch", "Zoom around the pointer"},
    {"Wheel, Shift+wheel", "Scroll up and down, left and right"},
    {"Drag on the background", "Pan"},
};

}  // namespace

// The span points into static storage, so it stays valid for the whole run and nobody frees it.
std::span<const HelpRow> HelpRows() { return kRows; }

GtkWidget* ShowHelpWindow(GtkWindow* parent) {
    GtkWidget* window = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(window), "lumgraph: keys and mouse");
    gtk_window_set_transient_for(GTK_WINDOW(window), parent);
    // Without this the help would stay open on its own after its parent is destroyed.
    gtk_window_set_destroy_with_parent(GTK_WINDOW(window), TRUE);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_column_spacing(GTK_GRID(grid), 18);
    gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
    gtk_widget_set_margin_start(grid, 18);
    gtk_widget_set_margin_end(grid, 18);
    gtk_widget_set_margin_top(grid, 12);
    gtk_widget_set_margin_bottom(grid, 12);
    int row = 0;
    for (const HelpRow& help : HelpRows()) {
        GtkWidget* input = gtk_label_new(help.input);
        gtk_widget_add_css_class(input, "heading");
        // A label centres its text in the cell by default; 0 sets both columns flush left.
        gtk_label_set_xalign(GTK_LABEL(input), 0.0f);
        GtkWidget* action = gtk_label_new(help.action);
        gtk_label_set_xalign(GTK_LABEL(action), 0.0f);
        gtk_grid_attach(GTK_GRID(grid), input, 0, row, 1, 1);
        gtk_grid_attach(GTK_GRID(grid), action, 1, row, 1, 1);
        ++row;
    }
    gtk_window_set_child(GTK_WINDOW(window), grid);
    // Escape goes through GtkWindow's own window.close action, so it takes the same path as the
    // close button. The shortcut takes over its trigger and action, and the window the controller,
    // so nothing is left to release.
    GtkEventController* keys = gtk_shortcut_controller_new();
    gtk_shortcut_controller_add_shortcut(
        GTK_SHORTCUT_CONTROLLER(keys),
        gtk_shortcut_new(gtk_shortcut_trigger_parse_string("Escape"), gtk_named_action_new("window.close")));
    gtk_widget_add_controller(window, keys);
    gtk_window_present(GTK_WINDOW(window));
    return window;
}

}  // namespace lumgraph
