#pragma once

#include "layered/LayeredGraph.h"

// Phase 3 of the layered layout: order the nodes within each layer so that few
// arcs cross.
//
// A depth-first start order (which keeps the subtrees of a tree together),
// then alternating barycentre sweeps, down and up, each followed by a few
// passes of adjacent transpositions that swap a pair when that does not raise
// its crossings. The best order seen, by the accumulator-tree count, wins,
// including the order the graph came in with. Barycentre ties keep the current
// order, so the result depends only on the input.
//
// Precondition: a proper layered graph (every arc joins consecutive layers).
// Postcondition: each layer holds the same nodes as before, `position` matches
// `layers`, and CountCrossings is no greater than before.
namespace qor::layout {

void OrderLayers(LayeredGraph& graph);

}  // namespace qor::layout
