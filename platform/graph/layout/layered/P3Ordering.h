#pragma once

#include "layered/LayeredGraph.h"

// Phase 3 of the layered layout: order the nodes within each layer so that few
// arcs cross. The work is capped by budgets of steps, never by time, so the
// order depends only on the input (how the budgets were set:
// bench/layout/LAYERED_NOTES.md).
//
// Anchored nodes (boxes the caller had placed) keep the order of their
// anchors unless an order free of them has clearly fewer crossings (by more
// than a quarter): a later layout of a changed graph looks like the earlier one.
//
// Precondition: a proper layered graph (every arc joins consecutive layers).
// Postcondition: each layer holds the same nodes as before and `position`
// matches `layers`; without anchored nodes, CountCrossings is no greater than
// before; with them, the anchored nodes of each layer are in anchor order
// unless the crossings are below three quarters of those in that order.
namespace qor::layout {

enum class Ordering {
    // Barycentre sweeps from two depth-first starts, then rounds in which each
    // layer's dummies move to where their lines cross it (DummyAlignment.h)
    // and its boxes are sifted against them (Sifting.h): aims at the
    // crossings of the straight lines the drawing shows.
    ByLines,
    // Longer sweeps with transpositions, then every node sifted, dummies
    // too: aims at the crossings of the arcs through the dummies.
    ByArcs,
    // ByArcs's sifting alone, from the current order: for the order phase 4
    // left, its dummies where their lines pass.
    SiftingOnly,
    // ByLines's rounds alone, from the current order: for the order and the
    // x phase 4 left, so that the lines are aligned to where the boxes
    // really stand, each layer's places standing for the x its nodes had.
    // Any x gives a valid order; phase 4's for this order give a good one.
    LinesOnly,
    // LinesOnly with each layer's places standing for fractions of its
    // width, as by lines has them: for a drawing that LinesOnly would widen.
    LinesOnlyByFractions,
};

void OrderLayers(LayeredGraph& graph, Ordering ordering = Ordering::ByLines);

}  // namespace qor::layout
