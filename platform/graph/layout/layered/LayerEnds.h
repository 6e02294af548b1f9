#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "layered/LayeredGraph.h"

// The arcs between one layer and an adjacent one, as each node's neighbour
// positions in the adjacent layer, sorted, with their weights: one flat array,
// node by node in the layer's order at the time of Fill (its "slots"). Moving
// nodes within the layer leaves it valid, the adjacent layer staying fixed, so
// the transpositions of phase 3 ask it how many crossings any two nodes make
// in either order.
namespace qor::layout {

struct LayerEnds {
    std::vector<std::size_t> start;  // runs of `entries`, by slot
    std::vector<std::pair<std::size_t, std::uint64_t>> entries;
    std::vector<std::size_t> cursor;  // scratch for Fill, kept to reuse its memory

    // `towards`: each node's arcs to the adjacent layer; `back`: the same arcs
    // seen from the adjacent layer's nodes; `slotOf`: scratch of one entry per
    // node of the graph. Walking the adjacent layer in order fills every run
    // already sorted, without comparisons.
    void Fill(const LayeredGraph& g, const std::vector<std::size_t>& layer, const std::vector<std::size_t>& adjacent,
              const std::vector<std::vector<Arc>>& towards, const std::vector<std::vector<Arc>>& back,
              std::vector<std::size_t>& slotOf);

    // Crossings between the arcs of slot `left` and those of slot `right` when
    // left stands to the left of right; O(degrees).
    std::uint64_t Crossings(std::size_t left, std::size_t right) const;
};

}  // namespace qor::layout
