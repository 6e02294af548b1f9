#pragma once

#include "layered/LayeredGraph.h"

// Straight lines are drawn from box to box, whatever the order of a long
// edge's dummies, so the crossings the ordering counts between dummies are
// only a guess at those of the drawing. Moving each dummy to where its line
// would cross its layer makes the guess close, and lets sifting place the
// boxes against the lines as drawn: positions stand for x, each as the
// fraction of its layer's width at the node's centre (layers are drawn about
// as wide as each other's node counts make them, centred on one another's
// boxes, so the fraction tracks the drawing better than the index does).
//
// Precondition: a proper layered graph with `position` matching `layers`.
// Postcondition: each layer holds the same nodes, its boxes in the same
// order, `position` matching; the dummies of each layer are in the order of
// their lines' fractions there (ties keep their order), each before the first
// box whose fraction is above its own.
namespace qor::layout {

void AlignDummies(LayeredGraph& graph);

}  // namespace qor::layout
