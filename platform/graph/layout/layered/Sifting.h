#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layered/LayeredGraph.h"

// Sifting within one layer (Matuszewski, Schönfeld, Molitor), against both
// adjacent layers at once: each box in turn, heaviest first, is taken out
// and put back at the place where its arcs cross the fewest of the others',
// all places tried in one left-to-right walk that adds up the change of each
// pair it passes. Where a tie keeps it, the box stays. Barycentre sweeps
// only see one side at a time and move many nodes together; sifting finds the
// single moves they miss, at O(sifted nodes of the layer * (arcs + nodes of
// the layer)) per layer. Without `dummiesToo`, dummies stay where they are:
// their lines are drawn straight whatever their order, so they can follow the
// boxes (DummyAlignment.h) instead of being sifted for crossings the drawing
// would not show.
//
// With keepAnchors, an anchored node stays between the anchored nodes of
// other anchors around it, so the anchors' order holds; free nodes go
// anywhere.
//
// Precondition: a proper layered graph with `position` matching `layers`.
// Postcondition: the layer is a permutation of what it was (its dummies in
// the same order unless `dummiesToo`), `position` matches, and the crossings on its two sides have not
// risen; returns by how much they fell.
namespace qor::layout {

// One arc end of a node of the sifted layer, on either side: `side` is the
// position in the layer above, or the layer above's size plus the position in
// the layer below, so that both sides index one field.
struct SiftEnd {
    std::uint32_t side;
    std::uint32_t weight;
};

// Memory SiftLayer reuses from layer to layer. The walk over the ends is
// where sifting spends its time, so each node's ends on both sides lie in one
// short run of small entries, and the runs lie in the layer's current order:
// the running sum over them is then, at each run's start, the change of
// moving the sifted node there, with no second pass per node.
struct SiftScratch {
    std::vector<std::uint32_t> start;  // by position: where its run begins; one more for the end
    std::vector<std::uint32_t> below;  // by position: where its run's ends in the layer below begin
    std::vector<SiftEnd> ends;         // each run's two parts sorted by `side`
    std::vector<std::uint32_t> cursor;
    std::vector<std::size_t> nodes;  // the layer's order at the start
    // One key per node sifted, in the order they are: the weight it lacks
    // to 2^32 - 1 in the upper half, its position at the start in the lower.
    std::vector<std::uint64_t> byWeight;
    std::vector<std::int64_t> passed;  // by end: the running sum of the changes before it
    // For the node being sifted, per side index q: how much more of its
    // weight crosses an arc ending at q when it stands right of that arc's
    // node than when it stands left.
    std::vector<std::int32_t> field;
};

std::uint64_t SiftLayer(LayeredGraph& graph, std::size_t layerIndex, SiftScratch& scratch, bool keepAnchors,
                        bool dummiesToo);

// Steps one SiftLayer pass over every layer costs: sifted nodes * (arcs +
// nodes), summed over the layers.
std::uint64_t SiftingCost(const LayeredGraph& graph, bool dummiesToo);

}  // namespace qor::layout
