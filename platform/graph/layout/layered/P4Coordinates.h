#pragma once

#include <optional>

#include "layered/LayeredGraph.h"
#include "layered/LayeredOptions.h"

// Phase 4 of the layered layout: coordinates for the ordered layers.
//
// y: layers stacked top to bottom; a layer is as tall as its tallest node, its
// nodes are centred on its middle line, and the next layer starts `layerGap`
// below it.
//
// x: Brandes-Köpf (BrandesKoepf.h); with options.drawTogether and without
// anchored boxes, that drawing and a copy drawn together by sweeps that place each layer as near as the
// separations allow to the mean x of each node's neighbours (Brandes-Köpf
// packs each alignment to one side, and stacked blocks of long edges spread
// it to twice its widest layer), and that copy pulled again by medians
// (MedianPull.h), which keeps long edges straight; then a few rounds that pull each long
// edge's dummy points onto the straight segment between its two boxes, which
// is where the drawn line runs: each layer is placed by weighted isotonic
// regression (pool-adjacent-violators, exact and linear) towards those points
// and the boxes' current x, the points weighing more, so the boxes in a
// straight line's way step aside and the line passes through a gap. Anchored
// boxes hold to their anchors instead, far harder than the points to their
// lines, after the whole drawing is translated to fit the anchors best.
//
// Those rounds run several ways from each start: with or
// without moving each dummy, within its layer, to where its line really
// crosses the layer (boxes keep their order), and with or without room at
// the corners, extra separation so that no line from a box passes through a
// neighbour's corner, all of it or only in the gaps that need little; room
// that widens the start's drawing by over 40% is not kept. The drawing kept has the fewest crossings of its
// straight lines, a box hit counting a quarter (StraightLines.h), plus a
// cost of its width beyond the narrowest drawing's, the narrower on ties;
// with anchored boxes, the fewest boxes moved off their anchors comes
// first. Without anchors, the boxes a line passes through then step aside
// where their layer leaves room, and the drawing's sides are drawn in while
// the width saved is worth what it costs. Large graphs are drawn one way: together (by medians too up to
// 60,000 nodes and arcs), then following the lines, or, not drawn
// together, the plain way.
// Every step keeps the boxes' order and the separations.
//
// Precondition: a proper layered graph in its final order (phase 3).
// Postcondition: each layer holds the same nodes, boxes in the same order,
// `position` matching; in every layer, consecutive nodes' centres are at
// least (width_a + width_b) / 2 + nodeGap apart, the dummies of links between
// two anchored boxes left out when options.looseAnchoredLinks (they lie on their lines and take no room, so
// that the lines the earlier drawing had room for push no box); layer 0's top is 0 and layer k+1's
// top is layer k's top plus its tallest height plus layerGap; each node's y is
// its layer's top plus half the difference between the layer's height and its
// own.
namespace qor::layout {

// Returns the DrawingCost of the drawing kept where it compared ways, which
// needed it anyway; nothing where it drew one way only, for that count costs
// as much as the straightening on a large graph.
std::optional<double> AssignCoordinates(LayeredGraph& graph, const LayeredOptions& options);

}  // namespace qor::layout
