#include "layered/DummyAlignment.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qor::layout {

void AlignDummies(LayeredGraph& g) {
    const std::size_t n = g.nodes.size();
    std::vector<double> at(n);  // each node's fraction of its layer's width
    for (const std::vector<std::size_t>& layer : g.layers) {
        for (std::size_t v : layer) {
            at[v] = (static_cast<double>(g.position[v]) + 0.5) / static_cast<double>(layer.size());
        }
    }
    for (std::size_t top = 0; top < n; ++top) {
        if (g.nodes[top].IsDummy()) continue;
        for (const Arc& first : g.down[top]) {
            const std::size_t end = g.LineEnd(first.node);
            const double span = static_cast<double>(g.nodes[end].layer - g.nodes[top].layer);
            for (std::size_t d = first.node; d != end; d = g.Next(d)) {
                const double t = static_cast<double>(g.nodes[d].layer - g.nodes[top].layer) / span;
                at[d] = at[top] + t * (at[end] - at[top]);
            }
        }
    }
    std::vector<std::size_t> boxes;
    std::vector<std::size_t> dummies;
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        std::vector<std::size_t>& layer = g.layers[k];
        boxes.clear();
        dummies.clear();
        for (std::size_t v : layer) (g.nodes[v].IsDummy() ? dummies : boxes).push_back(v);
        if (dummies.empty()) continue;
        std::stable_sort(dummies.begin(), dummies.end(), [&at](std::size_t a, std::size_t b) { return at[a] < at[b]; });
        std::size_t i = 0;
        std::size_t j = 0;
        for (std::size_t& slot : layer) {
            const bool takeBox = j == dummies.size() || (i < boxes.size() && at[boxes[i]] <= at[dummies[j]]);
            slot = takeBox ? boxes[i++] : dummies[j++];
        }
        g.Renumber(k);
    }
}

}  // namespace qor::layout
