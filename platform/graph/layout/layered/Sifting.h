#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layered/LayerEnds.h"
#include "layered/LayeredGraph.h"

// Sifting within one layer (Matuszewski, Schönfeld, Molitor), against both
// adjacent layers at once: each node in turn, heaviest first, is taken out
// and put back at the place where its arcs cross the fewest of the others',
// all places tried in one left-to-right walk that adds up the change of each
// pair it passes. Where a tie keeps it, the node stays. Barycentre sweeps
// only see one side at a time and move many nodes together; sifting finds the
// single moves they miss, at O(|layer| * arcs of the layer) per layer.
//
// With keepAnchors, an anchored node stays between the anchored nodes of
// other anchors around it, so the anchors' order holds; free nodes go
// anywhere.
//
// Precondition: a proper layered graph with `position` matching `layers`.
// Postcondition: the layer is a permutation of what it was, `position`
// matches, and the crossings on its two sides have not risen; returns by how
// much they fell.
namespace qor::layout {

struct SiftScratch {
    LayerEnds above;
    LayerEnds below;
    std::vector<std::size_t> slotOf;   // one per node of the graph
    std::vector<std::size_t> order;    // slots in their current order
    std::vector<std::size_t> byWeight;  // the slots in the order they are sifted
    std::vector<std::int64_t> change;  // crossing change of each insertion place
    std::vector<std::int64_t> fieldAbove;
    std::vector<std::int64_t> fieldBelow;
};

std::uint64_t SiftLayer(LayeredGraph& graph, std::size_t layerIndex, SiftScratch& scratch, bool keepAnchors);

// Steps one SiftLayer pass over every layer costs: |layer| * (arcs + |layer|).
std::uint64_t SiftingCost(const LayeredGraph& graph);

}  // namespace qor::layout
