#pragma once

#include <utility>
#include <vector>

#include "Commands.h"
#include "sources/SourceGraph.h"

namespace lumgraph {

// The commands that draw live in modules loaded when one of them runs, so
// that the others (a layout of sized boxes, help, a usage error) start
// without mapping and relocating Cairo, Pango and GTK with the hundred
// libraries they bring, which is most of a short run's time.

// lumgraph-draw.so: Cairo and Pango, no GTK.
struct DrawModule {
    int (*render)(const RenderOptions& options);
    int (*replay)(const ReplayOptions& options);
    // The box each object's text needs in the pictures' fonts, in points,
    // one (width, height) per object of graph, in its order.
    std::vector<std::pair<double, double>> (*textBoxes)(const SourceGraph& graph);
    // The box each link's label needs, as the view sizes it, one per link of
    // graph, in its order; (0, 0) for a link without a name.
    std::vector<std::pair<double, double>> (*labelBoxes)(const SourceGraph& graph);
};

// lumgraph-window.so: the GTK window of `lumgraph view`.
struct WindowModule {
    int (*view)(const WindowOptions& options);
};

// Load the module from the executable's modules folder once per process and give
// its entry points; a std::runtime_error naming the file and the loader's
// reason when it cannot be loaded. Modules stay loaded until the process
// ends.
const DrawModule& LoadDrawModule();
const WindowModule& LoadWindowModule();

}  // namespace lumgraph

// The one symbol each module exports.
extern "C" {
const lumgraph::DrawModule* lumgraph_draw_module();
const lumgraph::WindowModule* lumgraph_window_module();
}
