#pragma once

#include <string>

namespace lumgraph {

struct LayoutOptions {
    std::string graph;
    std::string algorithm = "layered";
    // The layered algorithm's gaps in points; the defaults are the graph
    // view model's. The force-directed algorithm does not use them.
    double nodeGap = 60.0;
    double layerGap = 162.0;
    std::string output = "-";  // "-": standard output
};

// Lays out every object of the graph (not a neighbourhood) and writes
// Graphviz's plain format, so that whatever reads `dot -Tplain` reads this:
// `graph 1 W H`, one `node name x y width height label style shape color
// fillcolor` per object (box centres, inches, y upward from the bottom-left
// corner of the drawing), one `edge tail head 2 x1 y1 x2 y2 style color` per
// link (the straight line between its connectors), `stop`.
//
// Box sizes come from the objects' width and height (DOT attributes) when
// given, otherwise from their text; a position (DOT's pos) is the box's
// start point. Gives the exit status, as the other commands do.
int RunLayout(const LayoutOptions& options);

}  // namespace lumgraph
