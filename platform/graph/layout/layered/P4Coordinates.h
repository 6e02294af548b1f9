#pragma once

#include "layered/LayeredGraph.h"
#include "layered/LayeredOptions.h"

// Phase 4 of the layered layout: coordinates for the ordered layers.
//
// y: layers stacked top to bottom; a layer is as tall as its tallest node, its
// nodes are centred on its middle line, and the next layer starts `layerGap`
// below it.
//
// x: minimises the sum over arcs of weight * (x_u - x_v)^2 subject to the
// order and the minimum separation in each layer. Arcs between dummy nodes
// weigh most, so long edges run straight. The minimisation is block coordinate
// descent: one layer at a time, with the others fixed, the best placement is a
// weighted isotonic regression of the neighbours' barycentres, solved exactly
// by pool-adjacent-violators in linear time. Sweeps alternate down and up for
// a fixed number of rounds; each keeps every constraint, and the objective
// never rises, so a capped run is an approximation of the optimum, not a
// violation.
//
// Precondition: a proper layered graph in its final order (phase 3).
// Postcondition: in every layer, consecutive nodes' centres are at least
// (width_a + width_b) / 2 + nodeGap apart; layer 0's top is 0 and layer k+1's
// top is layer k's top plus its tallest height plus layerGap; each node's y is
// its layer's top plus half the difference between the layer's height and its
// own.
namespace qor::layout {

void AssignCoordinates(LayeredGraph& graph, const LayeredOptions& options);

}  // namespace qor::layout
