#pragma once

#include "LayoutGraph.h"
#include "layered/LayeredOptions.h"

// The layered (top-to-bottom) layout. Each weakly connected component goes
// through the phases in this folder, in the order of their file names:
//
//   phase                 default
//   P1CycleRemoval        Eades-Lin-Smyth greedy reversal
//   P2Layering            network simplex from a promoted longest path; with given layers
//                         (GivenLayers), those held and the free boxes hung off them; in a
//                         later layout of a view, the layers the drawing shows (DrawnLayers)
//   (RoutePlan)           channels between the layers when an edge runs flat or has a label:
//                         turning points and label boxes there; a flat edge turns below its
//                         layer, or above it in a layer above the focus (LayeredOptions)
//   (LayeredGraph)        dummy nodes on long edges, parallel edges merged
//   P3Ordering            barycentre sweeps from two starts, best kept, sifted (by lines)
//   P4Coordinates         layer stacking; Brandes-Köpf x, long edges straightened, corners
//                         cleared, the way with the fewest line crossings and box hits kept
//   (other ways)          on small graphs without anchors, phases 3 and 4 also by arcs and
//                         then sifted again from phase 4's points; the best drawing kept
//   (Routes)              every edge's route through its dummies, clear of the boxes, ends
//                         spread along the boxes' edges; label positions
//
// Given layers (Box::layer >= 0): the given numbers keep their order, gaps
// closed (0, 1, 3 are drawn as three consecutive layers), and a layer is one
// band across all components, so boxes given one number share a middle line
// and a higher number is always lower in the drawing. Edges then may run
// flat, upward or across bands: they are routed around the boxes like any
// other. With channels, the layer gap is split into two halves around each
// channel, so only labels make the drawing taller.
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
// Clusters (Graph::clusters, Clusters.h): their cycles are broken inside
// each one first, phase 3 is followed by barycentre sweeps with the clusters
// as blocks and phase 4 by placing them as rigid blocks, so that each
// cluster's members are contiguous in every layer and its border holds
// nothing else; components sharing a cluster are drawn as one. Without
// clusters holding boxes, every step leaves the drawing as it was.
namespace qor::layout {

// Writes x and y of every box (top-left corners), and every edge's route and,
// for a labelled one, its label position (Edge); width, height, `placed` and
// `layer` are left as they are; and each cluster's border (Cluster).
// Deterministic for the same input order.
// Self-loops do not take part and get no route. Without given layers and
// labels, the boxes go exactly where they went before routes existed.
void LayoutLayered(Graph& graph, const LayeredOptions& options);

}  // namespace qor::layout
