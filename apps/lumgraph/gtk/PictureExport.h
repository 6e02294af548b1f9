#pragma once

#include <string>

namespace lumgraph {

class GtkViewHost;

// Writes the view's whole canvas to path as a PNG, SVG or PDF (by its
// extension), on the host's background; a PNG too large for Cairo is drawn
// scaled down to fit. Gives the empty string when written, else what went
// wrong; nothing is left under path after a failure.
std::string WriteCanvasPicture(GtkViewHost& host, int canvasWidth, int canvasHeight, const std::string& path);

}  // namespace lumgraph
