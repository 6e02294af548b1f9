#pragma once

#include <cstddef>
#include <cstdint>

#include "layered/LayeredGraph.h"

// Arc crossings of a proper layered graph in its current order, each crossing
// counted as the product of the two arcs' weights. Arcs that share an end never
// cross.
//
// Accumulator-tree counting (Barth, Mutzel, Juenger): the arcs between two
// layers, sorted by upper then lower position, are inserted into a binary tree
// over the lower layer's positions; each insertion adds the weight already
// stored to its right. O(E log V) per pair of layers.
namespace qor::layout {

// Crossings between layer `upper` and layer `upper + 1`.
std::uint64_t CountCrossings(const LayeredGraph& graph, std::size_t upper);

// Crossings over all pairs of consecutive layers.
std::uint64_t CountCrossings(const LayeredGraph& graph);

}  // namespace qor::layout
