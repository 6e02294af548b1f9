#pragma once

#include <cstdint>

#include "layered/LayeredGraph.h"

// Phase 3 of the layered layout: order the nodes within each layer so that few
// arcs cross.
//
// Two deterministic starts, depth-first orders from the top and from the
// bottom (which keep the subtrees of a tree together); from each, alternating
// barycentre sweeps, each followed by a few passes of adjacent transpositions
// that swap a pair when that does not raise its crossings. The best order
// seen, by the accumulator-tree count, wins, including the order the graph
// came in with. Barycentre ties keep the current order, and the work is
// capped by a budget of steps (one step per node and arc visited in a sweep
// and its transpositions), never by time, so the result depends only on the
// input, and large graphs stay fast.
//
// Anchored nodes (boxes the caller had placed) enter in the order of their
// anchors and keep it through the sweeps (transpositions never swap two of
// them; equal anchors leave their order free); only if a search free of that order then ends with clearly fewer
// crossings (by more than a quarter) does the free order win. A later layout
// of a changed graph then looks like the earlier one.
//
// Precondition: a proper layered graph (every arc joins consecutive layers).
// Postcondition: each layer holds the same nodes as before and `position`
// matches `layers`; without anchored nodes, CountCrossings is no greater than
// before; with them, the anchored nodes of each layer are in anchor order
// unless the crossings are below three quarters of those in that order.
namespace qor::layout {

// About three restarts' worth on 5,000 nodes and 7,500 edges; smaller graphs
// finish their sweeps well within it.
inline constexpr std::uint64_t kOrderingBudget = 12'000'000;

void OrderLayers(LayeredGraph& graph, std::uint64_t budget = kOrderingBudget);

}  // namespace qor::layout
