#pragma once

#include <cstddef>
#include <vector>

#include "LayoutGraph.h"

// Phase 2 of the layered layout: give every node a layer index (0 at the top).
//
// Longest path from the sources first, which gives the fewest layers; then
// passes of node promotion shorten the edges: a node with more edges below it
// than above moves as far down as its successors allow, one with more above
// moves as far up as its predecessors allow. Each move lowers the total edge
// span (in-degree minus out-degree is the slope of that sum in the node's
// layer), so the passes stop once nothing moves, or after a fixed number.
//
// Precondition: `edges` (between nodes 0 .. nodeCount-1) form an acyclic graph
// without self-loops (the postcondition of phase 1).
// Postcondition: layer[e.to] > layer[e.from] for every edge; the smallest layer
// is 0 and no layer between 0 and the largest is empty.
namespace qor::layout {

std::vector<std::size_t> AssignLayers(std::size_t nodeCount, const std::vector<Edge>& edges);

}  // namespace qor::layout
