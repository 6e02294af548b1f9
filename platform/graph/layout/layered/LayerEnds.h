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
// the transpositions and the sifting of phase 3 ask it how many crossings any
// two nodes make in either order.
namespace qor::layout {

struct LayerEnds {
    std::vector<std::size_t> start;  // runs of `entries`, by slot
    std::vector<std::pair<std::size_t, std::uint64_t>> entries;
    std::vector<std::uint64_t> total;  // arc weight of each slot
    std::vector<std::size_t> cursor;   // scratch for Fill, kept to reuse its memory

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

    // For each position q of the adjacent layer (`size` of them), how much
    // more weight of slot's arcs crosses an arc ending at q when slot stands
    // right of that arc's node than when it stands left: its weight ending
    // before q minus its weight ending after q.
    void Field(std::size_t slot, std::size_t size, std::vector<std::int64_t>& field) const;

    // What passing slot `other` from its left to its right changes in the
    // crossings of the node whose Field this is.
    std::int64_t Pass(std::size_t other, const std::vector<std::int64_t>& field) const {
        std::int64_t change = 0;
        for (std::size_t i = start[other]; i < start[other + 1]; ++i) {
            change += static_cast<std::int64_t>(entries[i].second) * field[entries[i].first];
        }
        return change;
    }

    bool Empty(std::size_t slot) const { return start[slot] == start[slot + 1]; }
};

}  // namespace qor::layout
