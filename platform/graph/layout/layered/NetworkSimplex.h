#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "LayoutGraph.h"

// Layering by network simplex (Gansner, Koutsofios, North, Vo): the layers
// that minimise the total edge span, sum over edges of layer[to] -
// layer[from], subject to every span being at least 1.
//
// Start from a feasible layering, grow a spanning forest of tight edges (span
// exactly 1), then pivot: a tree edge whose cut value is negative leaves, the
// non-tree edge of least slack across the same cut enters, and one side of the
// cut shifts to make it tight. A cut value is the net weight of the edges
// crossing a tree edge's cut from its tail side to its head side; for the
// subtree S under a tree edge it equals the sum over S of each node's
// out-weight minus its in-weight, because edges inside S cancel. A pivot
// changes those sums only on the tree path the entering edge closes into a
// cycle, so it costs that path plus the smaller side of the leaving edge's
// cut (whose edges hold the entering one and whose nodes shift), not a walk
// of the whole tree. The tight tree grows in O(E log E).
//
// Work is counted in steps (edges and nodes visited), never in time, so the
// result depends only on the input.
//
// Precondition: `start` is a feasible layering of `edges` (layer[to] >
// layer[from] for every edge); no self-loops.
// Postcondition: nullopt when the budget ran out before the tight tree spanned
// the graph; otherwise a feasible layering in which every weakly connected
// component's smallest layer is 0 and its layers are contiguous (a tight
// spanning tree holds them together), with the least total span when
// `optimal`, else where the pivots stood when the budget ran out: on large
// graphs the span falls fast in the first pivots and then creeps, so that is
// most of the gain. Of the optimal
// layerings the one kept is the least, every node as high as one allows:
// it has the fewest layers of them, and which it is depends neither on the
// pivots' path nor on a leaf more. A layering cut short stays as the
// pivots left it.
namespace qor::layout {

struct SimplexLayering {
    std::vector<std::size_t> layer;
    bool optimal = false;
    // The work done, for benchmarks: pivots made and steps spent.
    std::uint64_t pivots = 0;
    std::uint64_t steps = 0;
};

std::optional<SimplexLayering> NetworkSimplexLayers(std::size_t nodeCount, const std::vector<Edge>& edges,
                                                    const std::vector<std::size_t>& start, std::uint64_t budget);

}  // namespace qor::layout
