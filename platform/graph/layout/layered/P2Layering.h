#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "LayoutGraph.h"

// Phase 2 of the layered layout: give every node a layer index (0 at the top).
//
// AssignLayers: network simplex (see NetworkSimplex.h), which gives the least
// total edge span, so the fewest dummy points and the shortest lines, and of
// those layerings, when it reaches the optimum, the one with every node
// highest, so the fewest layers. It
// starts from PromotedLongestPath; when the work budget, counted in steps,
// runs out, it keeps where the pivots stood if that is no longer than the
// start, else the start unchanged: the result depends on the input alone,
// never on the machine's speed.
//
// PromotedLongestPath: longest path from the sources, which gives the fewest
// layers; then passes of node promotion shorten the edges: a node with more
// edges below it than above moves as far down as its successors allow, one
// with more above moves as far up as its predecessors allow. Each move lowers
// the total edge span (in-degree minus out-degree is the slope of that sum in
// the node's layer), so the passes stop once nothing moves, or after a fixed
// number.
//
// Precondition (both): `edges` (between nodes 0 .. nodeCount-1) form an
// acyclic graph without self-loops (the postcondition of phase 1).
// Postcondition (both): layer[e.to] > layer[e.from] for every edge; the
// smallest layer is 0 and no layer between 0 and the largest is empty.
namespace qor::layout {

// Enough for the optimum on random DAGs of up to 5,000 nodes with 1.5 edges
// per node (1,000 nodes need under a million steps, 5,000 nodes at most 32
// million over seeds 1-30); 10,000 nodes need about 130 million, so there the
// pivots stop at the budget, with most of the gain made.
inline constexpr std::uint64_t kLayeringBudget = 64'000'000;

std::vector<std::size_t> AssignLayers(std::size_t nodeCount, const std::vector<Edge>& edges,
                                      std::uint64_t budget = kLayeringBudget);

std::vector<std::size_t> PromotedLongestPath(std::size_t nodeCount, const std::vector<Edge>& edges);

}  // namespace qor::layout
