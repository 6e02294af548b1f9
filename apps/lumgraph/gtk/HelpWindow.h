#pragma once

#include <gtk/gtk.h>

#include <span>

namespace lumgraph {

// One row of the window's help: the keys or the mouse action, and what it does.
struct HelpRow {
    const char* input;
    const char* action;
};

// Every key and mouse action of the viewer's window, in the order the help
// lists them; README.md lists the same.
std::span<const HelpRow> HelpRows();

// Shows the rows in a window of their own over parent; Escape or its close
// button closes it. Gives the window, which GTK owns.
GtkWidget* ShowHelpWindow(GtkWindow* parent);

}  // namespace lumgraph
