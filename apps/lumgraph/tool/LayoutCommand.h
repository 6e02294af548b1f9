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
    // layered: TB, LR, BT or RL in any case; empty: the graph's rankdir, else TB.
    std::string direction;
    std::string output = "-";  // "-": standard output
};

// Lays out every object of the graph (not a neighbourhood) and writes
// Graphviz's plain format, so that whatever reads `dot -Tplain` reads this:
// `graph 1 W H` (the drawing's bounds: boxes, curves and labels), one `node
// name x y width height label style shape color fillcolor` per object (box
// centres, inches, y upward from the bottom-left corner of the drawing; the
// shape as the graph gives it, else box), one `edge tail head n x1 y1 ... xn
// yn [label xl yl] style color` per link: the control points of a cubic
// B-spline from the tail's border to the head's (the route the layered
// layout gave it, around the boxes; a straight line for the force-directed
// one) and a named link's label centre, `stop`.
//
// The layered drawing runs in the direction asked for (see Direction.h and
// QORMdgAlgoLayoutSugiyamaAdapter::SetDirection).
//
// Box sizes come from the objects' width and height (DOT attributes) when
// given, otherwise from their text; a position (DOT's pos) is the box's
// start point. Gives the exit status, as the other commands do.
int RunLayout(const LayoutOptions& options);

}  // namespace lumgraph
