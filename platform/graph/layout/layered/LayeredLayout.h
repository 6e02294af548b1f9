#pragma once

#include "LayoutGraph.h"
#include "layered/LayeredOptions.h"

// The layered (top-to-bottom) layout. Each weakly connected component goes
// through the phases in this folder, in the order of their file names:
//
//   phase                 default
//   P1CycleRemoval        Eades-Lin-Smyth greedy reversal
//   P2Layering            longest path, then node promotion
//   (LayeredGraph)        dummy nodes on long edges, parallel edges merged
//   P3Ordering            barycentre sweeps with transposition, best kept
//   P4Coordinates         layer stacking; least-squares x under separations
//
// Components are then placed left to right, ordered by their lowest box index,
// `nodeGap` apart (dummy points count as part of their component), tops
// aligned, and the whole drawing shifted so that the least x and the least y
// over all boxes are 0.
namespace qor::layout {

// Writes x and y of every box (top-left corners); width, height and `placed`
// are left as they are. Deterministic for the same input order. Self-loops do
// not take part.
void LayoutLayered(Graph& graph, const LayeredOptions& options);

}  // namespace qor::layout
