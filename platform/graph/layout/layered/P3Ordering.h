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
// seen, by the accumulator-tree count, is then sifted (Sifting.h): passes
// over all layers while they gain and their own budget lasts, then one pass
// of transpositions. On small graphs, where a sifting pass is cheap next to
// the sweep budget, sifting also follows every sweep round. The result wins
// unless the order the graph came in with has no more crossings. Barycentre
// ties keep the current order, and the work is capped by budgets of steps
// (one step per node and arc visited in a sweep and its transpositions; see
// SiftingCost for sifting), never by time, so the result depends only on
// the input, and large graphs stay fast.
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

// The sweeps' budget: both starts run to the end of their gains on 1,000
// nodes and 1,500 edges; on 5,000 nodes the first start spends most of it,
// and the sifting that follows gains more per step there than more sweeps.
inline constexpr std::uint64_t kOrderingBudget = 3'000'000;
// Sifting passes cost |layer| * (arcs + |layer|) steps summed over the layers
// (SiftingCost): about 2 million on 1,000 nodes and 1,500 edges, which get
// the most passes (four; more gain under 1 % and cost a fifth of the time
// each), 74 million on 5,000 nodes and 7,500 edges, which get three (the
// fourth gains under 1 %).
inline constexpr std::uint64_t kSiftingBudget = 225'000'000;

void OrderLayers(LayeredGraph& graph, std::uint64_t budget = kOrderingBudget,
                 std::uint64_t siftingBudget = kSiftingBudget);

// Sifting passes, then transpositions, from the current order, as at the end
// of OrderLayers, anchors kept; for an order that phase 4 changed (its dummies
// moved to where their lines pass). Never adds a crossing; same
// postcondition otherwise.
void SiftLayers(LayeredGraph& graph, std::uint64_t siftingBudget);

}  // namespace qor::layout
