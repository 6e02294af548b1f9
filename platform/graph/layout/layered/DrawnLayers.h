#pragma once

#include <cstddef>
#include <vector>

#include "LayoutGraph.h"

// Phase 2 in a later layout of a view: the layers the earlier drawing showed.
//
// Drawn from scratch, a graph with one box more may be layered otherwise
// than before: network simplex stops at its budget on large graphs, and where
// its pivots stood then depends on every edge. So the placed boxes of a
// component (Box::placed, when they form a drawing) keep the layers their
// middle lines (y + height / 2) show: in the order of those lines, a box more
// than half a layer gap below the one before starts the next layer. The
// free boxes hang off them as given layers do (GivenLayers.h), and the
// component's layers then count from 0.
//
// The drawn layers are kept only when every edge of `acyclic` (phase 1's
// edges of the component) still points down and their total span is at most
// kDrawnSpanSlack more than `fresh`'s (phase 2's own layering): a drawing of
// another layout, or of a graph since much changed, is laid out afresh.
//
// Precondition: `component` is one weakly connected component, `acyclic` and
// `fresh` its phase-1 edges and phase-2 layers.
// Postcondition: one layer per box, every edge of `acyclic` pointing down,
// layers from 0 with none empty between; `fresh` when no box is placed.
namespace qor::layout {

// Spans of a layering cut short at its budget differ by about 1% between a
// random DAG of 5,000 boxes and the same with one leaf more.
inline constexpr double kDrawnSpanSlack = 0.05;

std::vector<std::size_t> DrawnLayers(const Graph& component, const std::vector<Edge>& acyclic,
                                     const std::vector<std::size_t>& fresh, double layerGap);

}  // namespace qor::layout
