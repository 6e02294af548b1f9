#pragma once

#include "LayoutGraph.h"
#include "layered/LayeredOptions.h"

// The layered (top-to-bottom) layout. Each weakly connected component goes
// through the phases in this folder, in the order of their file names:
//
//   phase                 default
//   P1CycleRemoval        Eades-Lin-Smyth greedy reversal
//   P2Layering            network simplex from a promoted longest path
//   (LayeredGraph)        dummy nodes on long edges, parallel edges merged
//   P3Ordering            barycentre sweeps with transposition, two starts, best kept, sifted
//   P4Coordinates         layer stacking; Brandes-Köpf x, long edges straightened, corners
//                         cleared, the way with the fewest line crossings and box hits kept
//   (again)               without anchors: phase 3's sifting from the order phase 4 left (its
//                         dummies where their lines pass), phase 4 again, the better drawing kept
//
// Components are then placed left to right, ordered by their lowest box index,
// `nodeGap` apart (dummy points count as part of their component), tops
// aligned, and the whole drawing shifted so that the least y over all boxes is
// 0, and the least x too unless the placed boxes are kept (below).
//
// Placed boxes (a later layout of the same view), if no two of them overlap
// (boxes piled up before a first layout are no drawing to keep, and are then
// treated as not placed), anchor the ordering and the
// x coordinates to their current centres (see phases 3 and 4), and then a
// component that holds one keeps the x the anchors give it, moving right only
// as far as needed to clear the component before it: what the viewer showed
// stays recognisable when the graph changes a little.
namespace qor::layout {

// Writes x and y of every box (top-left corners); width, height and `placed`
// are left as they are. Deterministic for the same input order. Self-loops do
// not take part.
void LayoutLayered(Graph& graph, const LayeredOptions& options);

}  // namespace qor::layout
