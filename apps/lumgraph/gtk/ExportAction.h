#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace lumgraph {

// Asks where to export the canvas (a PNG, SVG or PDF by the file's
// extension), over parent, then writes it through write, which gives the
// empty string when written or what went wrong; the outcome goes to status.
// write may run after this returns, while the dialog is answered: what it
// uses must live as long as the window.
void ExportCanvas(GtkWindow* parent, std::function<std::string(const std::string& path)> write,
                  std::function<void(const std::string& text)> status);

}  // namespace lumgraph
