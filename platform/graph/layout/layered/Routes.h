#pragma once

#include <vector>

#include "LayoutGraph.h"
#include "layered/LayeredGraph.h"
#include "layered/RoutePlan.h"

// Routes of a laid-out component, built so that they pass no box.
//
// A layer's band runs from the top of its highest node to the bottom of its
// lowest; between two bands lies a gap that holds no node. Inside a band a
// route only runs vertically: under or over its own end box, and through a
// dummy, a label box (down its left edge) or a flat edge's turning point (to
// the band's edge nearer its ends and back), each of which keeps the node gap from its
// neighbours in the layer. Segments from one band to the next cross only the
// gap. So no route enters a box that is not one of its ends, and a route runs
// monotone in y except at a flat edge's turn.
//
// End points: a box's ends on its bottom edge (links to lower layers) are
// spread evenly along it, never at a corner, in the order of the x where
// their routes next pass (ties by the far end, then by edge), and those on
// its top edge likewise, so lines leave in the order they go.
//
// Precondition: `graph` was made from `plan` by MakeLayeredGraph and laid out
// by phase 4; the dummies keep their separations (in a later layout without
// given layers or channels, the dummies that phase 4 leaves loose, see
// LayeredOptions.h, follow the earlier drawing's lines and may pass boxes).
// Postcondition: for every edge of the component (by index), its route in
// the component's coordinates, and for a labelled one its label's top-left
// corner in `labels`.
namespace qor::layout {

struct ComponentRoutes {
    std::vector<std::vector<Point>> routes;
    std::vector<Point> labels;
};

ComponentRoutes RouteEdges(const LayeredGraph& graph, const RoutePlan& plan, const Graph& component);

}  // namespace qor::layout
