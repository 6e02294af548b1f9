#include "layered/DummyAlignment.h"

#include <algorithm>

namespace qor::layout {

DummyAligner::DummyAligner(const LayeredGraph& g) : lines_(g.nodes.size()) {
    for (std::size_t top = 0; top < g.nodes.size(); ++top) {
        if (g.nodes[top].IsDummy()) continue;
        for (const Arc& first : g.down[top]) {
            const std::size_t bottom = g.LineEnd(first.node);
            for (std::size_t d = first.node; d != bottom; d = g.Next(d)) lines_[d] = Line{top, bottom};
        }
    }
}

void DummyAligner::AlignLayer(LayeredGraph& g, std::size_t k) {
    const auto fraction = [&g](std::size_t v) {
        return (static_cast<double>(g.position[v]) + 0.5) / static_cast<double>(g.layers[g.nodes[v].layer].size());
    };
    std::vector<std::size_t>& layer = g.layers[k];
    boxes_.clear();
    dummies_.clear();
    for (std::size_t v : layer) {
        if (!g.nodes[v].IsDummy()) {
            boxes_.emplace_back(fraction(v), v);
            continue;
        }
        const Line& line = lines_[v];
        const double top = fraction(line.top);
        const double t = static_cast<double>(k - g.nodes[line.top].layer) /
                         static_cast<double>(g.nodes[line.bottom].layer - g.nodes[line.top].layer);
        dummies_.emplace_back(top + t * (fraction(line.bottom) - top), v);
    }
    if (dummies_.empty()) return;
    std::stable_sort(dummies_.begin(), dummies_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t i = 0;
    std::size_t j = 0;
    for (std::size_t& slot : layer) {
        const bool takeBox = j == dummies_.size() || (i < boxes_.size() && boxes_[i].first <= dummies_[j].first);
        slot = takeBox ? boxes_[i++].second : dummies_[j++].second;
    }
    g.Renumber(k);
}

}  // namespace qor::layout
