#pragma once

#include "layered/LayeredGraph.h"
#include "layered/LayeredOptions.h"

// Drawing the layers together by the sum of the arcs' sideways lengths, each
// arc weighted by its dummy ends as in Gansner et al.'s coordinate phase
// (here 1 between two boxes, 1.5 between a box and a dummy, 3 between two
// dummies), so that a long edge's inner stretch runs straight before any
// box-to-box arc does. Sweeps down and
// up place each layer, the others held, at the least weighted sum of
// |x - x_neighbour| the separations allow; unlike the least-squares pull
// (P4Coordinates.cpp), a node then sits right under or over one of its
// neighbours rather than between them, which keeps long edges straight and
// the drawing as narrow as its widest stack of separations.
//
// Layer-wise descent stops in a local optimum, so the pull starts from a
// drawing already drawn together by least squares (P4Coordinates.cpp): from
// Brandes-Köpf's own it kept random DAGs 1.7 times as wide as dot's.
//
// Precondition: a proper layered graph with x set, no anchored boxes.
// Postcondition: every layer keeps its order and separations.
namespace qor::layout {

void PullTogetherByMedians(LayeredGraph& graph, const LayeredOptions& options);

}  // namespace qor::layout
