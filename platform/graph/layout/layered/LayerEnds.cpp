/*
 * Stores the arcs between two adjacent layers as one sorted run per node, sizing the runs first
 * and then filling them, so that a single merge of two runs counts the crossings of their nodes.
 */
#include "layered/LayerEnds.h"

namespace qor::layout {

void LayerEnds::Fill(const LayeredGraph& g, const std::vector<std::size_t>& layer,
                     const std::vector<std::size_t>& adjacent, const std::vector<std::vector<Arc>>& towards,
                     const std::vector<std::vector<Arc>>& back, std::vector<std::size_t>& slotOf) {
    start.assign(layer.size() + 1, 0);
    for (std::size_t i = 0; i < layer.size(); ++i) {
        slotOf[layer[i]] = i;
        start[i + 1] = start[i] + towards[layer[i]].size();
    }
    entries.resize(start.back());
    cursor.assign(start.begin(), start.end() - 1);
    for (std::size_t u : adjacent) {
        for (const Arc& a : back[u]) {
            entries[cursor[slotOf[a.node]]++] = {g.position[u], a.weight};
        }
    }
}

std::uint64_t LayerEnds::Crossings(std::size_t left, std::size_t right) const {
    std::uint64_t crossings = 0;
    std::uint64_t rightWeightBefore = 0;
    std::size_t j = start[right];
    for (std::size_t i = start[left]; i < start[left + 1]; ++i) {
        // Strictly less, since arcs that share an end do not cross: with weights of 1, left ends
        // at 1 and 3 against right ends at 0 and 3 make 1 + 1 = 2 crossings.
        while (j < start[right + 1] && entries[j].first < entries[i].first) {
            rightWeightBefore += entries[j++].second;
        }
        crossings += entries[i].second * rightWeightBefore;
    }
    return crossings;
}

}  // namespace qor::layout
