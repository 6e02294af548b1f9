#include "layered/LayerEnds.h"

namespace qor::layout {

void LayerEnds::Fill(const LayeredGraph& g, const std::vector<std::size_t>& layer,
                     const std::vector<std::size_t>& adjacent, const std::vector<std::vector<Arc>>& towards,
                     const std::vector<std::vector<Arc>>& back, std::vector<std::size_t>& slotOf) {
    start.assign(layer.size() + 1, 0);
    total.assign(layer.size(), 0);
    for (std::size_t i = 0; i < layer.size(); ++i) {
        slotOf[layer[i]] = i;
        start[i + 1] = start[i] + towards[layer[i]].size();
        for (const Arc& a : towards[layer[i]]) total[i] += a.weight;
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
        while (j < start[right + 1] && entries[j].first < entries[i].first) {
            rightWeightBefore += entries[j++].second;
        }
        crossings += entries[i].second * rightWeightBefore;
    }
    return crossings;
}

void LayerEnds::Field(std::size_t slot, std::size_t size, std::vector<std::int64_t>& field) const {
    field.assign(size, -static_cast<std::int64_t>(total[slot]));
    // F(q) = 2 * (weight before q) + (weight at q) - total, a step function
    // built in one walk over slot's ends (distinct, sorted).
    std::int64_t running = 0;
    std::size_t q = 0;
    for (std::size_t i = start[slot]; i < start[slot + 1]; ++i) {
        const auto [end, weight] = entries[i];
        for (; q < end; ++q) field[q] += running;
        field[q++] += running + static_cast<std::int64_t>(weight);
        running += 2 * static_cast<std::int64_t>(weight);
    }
    for (; q < size; ++q) field[q] += running;
}

}  // namespace qor::layout
